// Memory over a long run on OpenGL ES: a boss picture at 12 x 21 per board (four boards, 1,008
// tiles) played by the autoplay bot for 10,000 engine frames on an offscreen GL context, the
// level started again whenever the bot finishes it. Prints the process's peak and resident
// memory every 1,000 frames, so a leak on the GL path (buffers made anew, textures uploaded
// twice, a cache that never lets go) shows as the figures growing after the first. Not a
// Google Benchmark: one long run, figures on stdout; scripts/bench runs it beside the floor
// program. Under each memory line: what the GL device holds in textures (now and the most so
// far), and the texture and buffer uploads and the largest frame's triangles of those 1,000
// frames, so growth can be told apart from content. Options: --frames N (default 10000).
#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"
#include "sdk/Services.h"

#include "bench/BossLevel.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float DT = 1.0f / 30.0f;

// VmHWM and VmRSS of this process in MiB.
void memory(double& peak, double& resident) {
    std::ifstream status("/proc/self/status");
    std::string line;
    peak = resident = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            peak = std::atof(line.c_str() + 6) / 1024.0;
        else if (line.rfind("VmRSS:", 0) == 0)
            resident = std::atof(line.c_str() + 6) / 1024.0;
    }
}

void selectBoss(const Config::PictureDesc& boss) {
    bench::selectStarted(boss);
    // Hard mode plays every picture at the largest size, 12 x 21.
    Game::HardmodeAvailable = true;
    Game::Hardmode = true;
}

} // namespace

int main(int argc, char** argv) {
    long frames = 10000;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1L, std::atol(argv[++i]));

    engine::OffscreenContext context;
    if (!context.create()) {
        std::printf("gl_soak: no offscreen GL context (%s); skipped\n", context.error().c_str());
        return 0;
    }
    engine::Log::setConsole(false);
    std::string dir = (std::filesystem::temp_directory_path() / "fresco-soak-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        return 1;
    engine::Storage::setDataDir(dir);
    engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
    engine::Screen::setSize(540, 960);
    engine::Input::setMousePresent(false);
    engine::Input::setTouchSupported(true);
    engine::Engine::initialize();
    registerGameComponents();
    sdk::Services::installForRun(true);
    Game::checkInit();
    if (!engine::Renderer::instance().initGL()) {
        std::printf("gl_soak: the renderer cannot use the GL context; skipped\n");
        return 0;
    }
    engine::Renderer::instance().setScreenTarget(std::make_shared<engine::RenderTexture>(540, 960));
    engine::FrameRenderer::install();

    const Config::PictureDesc* boss = bench::firstBoss();
    if (!boss) {
        std::printf("gl_soak: the configuration has no boss picture\n");
        return 1;
    }
    selectBoss(*boss);
    engine::SceneManager::loadScene("main3d");
    Autoplay::install();

    long drawn = 0, levels = 0, away = 0;
    long textureUploads = 0, bufferUploads = 0;
    long long mostTriangles = 0;
    size_t mostTextureBytes = 0;
    int lastCounter = Game::LocalSessionLevelCounter;
    std::printf("gl_soak: boss picture %s, 12 x 21 per board, %ld frames of %.4f s on GL\n",
                boss->Path().c_str(), frames, static_cast<double>(DT));
    for (long frame = 1; frame <= frames; ++frame) {
        engine::Engine::step(DT);
        if (engine::FrameRenderer::drewLastFrame()) {
            ++drawn;
            const engine::RenderDevice::Stats& device = engine::Renderer::instance().stats().device;
            textureUploads += device.textureUploads;
            bufferUploads += device.bufferUploads;
            mostTriangles = std::max(mostTriangles, device.triangles);
        }
        const size_t textureBytes = engine::Renderer::instance().device().textureBytes();
        mostTextureBytes = std::max(mostTextureBytes, textureBytes);
        if (Game::LocalSessionLevelCounter != lastCounter) {
            lastCounter = Game::LocalSessionLevelCounter;
            ++levels;
        }
        // Whenever the bot has left the level, the boss comes again before the bot goes on.
        away = bench::findLevel() ? 0 : away + 1;
        if (away == 10 && !engine::SceneManager::loadPending()) {
            selectBoss(*boss);
            engine::SceneManager::loadScene("main3d");
        }
        if (frame % 1000 == 0 || frame == frames) {
            double peak = 0, resident = 0;
            memory(peak, resident);
            std::printf("after %6ld GL frames: peak %7.1f MiB, resident %7.1f MiB (%ld drawn, "
                        "%ld levels finished)\n",
                        frame, peak, resident, drawn, levels);
            std::printf("  textures on the GPU %.1f MiB (most %.1f); %ld texture and %ld mesh "
                        "uploads, at most %lld triangles a frame\n",
                        static_cast<double>(textureBytes) / (1024.0 * 1024.0),
                        static_cast<double>(mostTextureBytes) / (1024.0 * 1024.0), textureUploads,
                        bufferUploads, mostTriangles);
            textureUploads = bufferUploads = 0;
            mostTriangles = 0;
            std::fflush(stdout);
        }
    }
    engine::FrameRenderer::uninstall();
    engine::Engine::shutdown();
    engine::Renderer::instance().setScreenTarget(nullptr);
    engine::Renderer::instance().shutdownGL();
    std::filesystem::remove_all(dir);
    return 0;
}
