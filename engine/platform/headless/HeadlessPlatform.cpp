// The headless frame loop. Everything the run sees comes from the command line, so a seed,
// a frame time and a touch script replay the same run every time.
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace engine {

// Steps the engine through a bounded number of equal frames with a null audio backend. When a
// screenshot is wanted, a hidden SDL window is opened first, because the renderer needs a GL
// context to initialise on; if that fails, the error is logged and the frames still run. The
// render function is installed before the loop. Teardown goes from the renderer to the window to
// SDL, so that the context outlives its user.
int HeadlessPlatform::run(const Platform::RunSettings& settings) {
    const float dt = settings.dt > 0.0f ? settings.dt : DEFAULT_DT;
    // Zero is kept and runs no frames; only a negative count takes the default.
    const int frames = settings.frames >= 0 ? settings.frames : DEFAULT_MAX_FRAMES;
    const bool wantShot = !settings.screenshot.empty();

    Screen::setSize(WIDTH, HEIGHT);
    Input::setMousePresent(false);
    Input::setTouchSupported(true);
    AudioMixer::instance().setBackend(std::make_unique<NullAudioBackend>());

    std::unique_ptr<SdlWindow> window;
    if (wantShot) {
        // The offscreen driver needs no display; an explicit choice in the environment wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<SdlWindow>();
        SdlWindow::Options options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.visible = false;
        options.resizable = false;
        options.vsync = false;
        if (!window->open(options)) {
            Log::error("headless: no GL for the screenshot; drawing with the null device");
            window.reset();
        } else if (!FrameRenderer::initGL()) {
            Log::error("headless: the renderer could not use the offscreen GL context");
        }
    }
    FrameRenderer::install();
    Engine::requestRedraw();

    bool shotWritten = false;
    int frame = 0;
    for (; frame < frames && !Platform::quitRequested(); ++frame) {
        // A quit before this frame ends the loop without a picture, and the run then returns 1.
        const bool last = frame + 1 == frames;
        // Frames are drawn on demand, so an idle last frame would otherwise leave nothing to
        // capture.
        if (last && wantShot)
            FrameRenderer::forceNextFrame();
        Engine::step(dt);
        AudioMixer::instance().update(dt);
        if (last && wantShot && window && FrameRenderer::drewLastFrame()) {
            int w = 0, h = 0;
            window->drawableSize(w, h);
            shotWritten = Screenshot::capture(settings.screenshot, w, h);
        }
    }
    // Reaching an explicitly requested count is the normal end and gives no warning.
    if (settings.frames < 0 && frame >= frames)
        Log::warning(logLine("headless: stopped after ", frames, " frames"));
    Log::info(logLine("headless: ran ", frame, " frames"));

    FrameRenderer::uninstall();
    FrameRenderer::shutdownGL();
    window.reset();
    if (wantShot)
        SDL_Quit();
    return wantShot && !shotWritten ? 1 : 0;
}

} // namespace engine
