// Drawing on demand through the renderer, at the screen's size, and the count of frames drawn
// against engine frames run, per scene.
#include "engine/platform/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

struct State {
    bool drew = false;
    std::vector<FrameRenderer::SceneFrames> counts;
};

// Seconds since the process started (the kernel's start time, in clock ticks since boot), so
// the first-frame figure includes loading the program itself.
double secondsSinceStart() {
#ifdef __linux__
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; fields are counted after its closing parenthesis.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / ticks;
#else
    return -1;
#endif
}

State& state() {
    static State s;
    return s;
}

// The scene a frame is counted for: the one loaded last, which is the one in front (the
// bootstrap stays loaded under the scene it opened).
std::string frontScene() {
    const std::vector<Scene*> scenes = SceneManager::scenes();
    return scenes.empty() ? std::string() : scenes.back()->name();
}

void count(bool drew) {
    std::vector<FrameRenderer::SceneFrames>& counts = state().counts;
    const std::string scene = frontScene();
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const FrameRenderer::SceneFrames& c) { return c.scene == scene; });
    if (it == counts.end()) {
        counts.push_back({scene, 0, 0});
        it = counts.end() - 1;
    }
    ++it->frames;
    if (drew && it->drawn++ == 0) {
        const double seconds = secondsSinceStart();
        if (seconds >= 0)
            Log::info(logLine("first frame of ", scene.empty() ? "no scene" : scene, " drawn ",
                              std::lround(seconds * 1000.0), " ms after start"));
    }
}

} // namespace

bool FrameRenderer::initGL() {
    return Renderer::instance().initGL();
}

void FrameRenderer::shutdownGL() {
    if (Renderer::instance().hasGL())
        Renderer::instance().shutdownGL();
}

void FrameRenderer::install() {
    state().counts.clear();
    Engine::setRenderFunction([] {
        State& s = state();
        s.drew = Engine::needsRedraw();
        if (s.drew)
            Renderer::instance().renderFrame(Screen::width(), Screen::height());
        count(s.drew);
    });
}

void FrameRenderer::uninstall() {
    for (const SceneFrames& c : state().counts)
        Log::info(logLine("frames drawn: ", c.drawn, " of ", c.frames, " (",
                          c.scene.empty() ? "no scene" : c.scene, ")"));
    state().drew = false;
    state().counts.clear();
    // Back to the renderer's own hook, which tests and tools step without a platform.
    Renderer::instance().install();
}

bool FrameRenderer::drewLastFrame() {
    return state().drew;
}

const std::vector<FrameRenderer::SceneFrames>& FrameRenderer::sceneFrames() {
    return state().counts;
}

void FrameRenderer::forceNextFrame() {
    Renderer::instance().invalidate();
    Engine::requestRedraw();
}

} // namespace engine
