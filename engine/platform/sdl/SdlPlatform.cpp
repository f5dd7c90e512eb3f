// The desktop frame loop. SDL's own mouse-from-touch and touch-from-mouse translations are
// switched off: the engine's input makes the mouse one touch itself, and a real touch screen
// reports its fingers as fingers.
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Runs the game in a desktop window. After setting up SDL, the window, audio and the renderer,
// each pass of the loop drains the event queue, steps the engine and the mixer, then either swaps
// a drawn frame or sleeps briefly. Viewport keeps the window and pixel sizes, refreshed at the
// start and on a resize, and converts event positions into the screen pixels handed to Input. The
// window size is held to at least 1 because it is used as a divisor.
struct Viewport {
    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;

    void refresh(const SdlWindow& window) {
        window.windowSize(windowWidth, windowHeight);
        window.drawableSize(pixelWidth, pixelHeight);
        windowWidth = std::max(1, windowWidth);
        windowHeight = std::max(1, windowHeight);
        Screen::setSize(pixelWidth, pixelHeight);
    }
    // Window coordinates (top-left origin) to screen pixels (bottom-left origin).
    Vec2 fromWindow(float x, float y) const {
        // The two sizes differ on a scaled display: for a 500 by 800 window with 1000 by 1600
        // pixels both factors are 2, and the point (100, 100) becomes (200, 1400).
        const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
        const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
        return {x * sx, static_cast<float>(pixelHeight) - y * sy};
    }
    // SDL's fingers come normalized to the window.
    Vec2 fromNormalized(float x, float y) const {
        return {x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight)};
    }
};

// Answers -1 for buttons the engine has no number for, and pumpEvents then skips the press but
// keeps the move.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return static_cast<int>(MouseButton::Left);
    case SDL_BUTTON_RIGHT:
        return static_cast<int>(MouseButton::Right);
    case SDL_BUTTON_MIDDLE:
        return static_cast<int>(MouseButton::Middle);
    default:
        return -1;
    }
}

int64_t fingerKey(const SDL_TouchFingerEvent& e) {
    // Fingers are numbered per touch device; keep two devices' fingers apart.
    return static_cast<int64_t>(e.fingerId) ^ (static_cast<int64_t>(e.touchId) << 20);
}

// The caller passes finger events only, so the default case is SDL_FINGERMOTION.
TouchPhase fingerPhase(Uint32 type) {
    switch (type) {
    case SDL_FINGERDOWN:
        return TouchPhase::Began;
    case SDL_FINGERUP:
        return TouchPhase::Ended;
    default:
        return TouchPhase::Moved;
    }
}

// Answers false when the window asked to close.
bool pumpEvents(Viewport& viewport, const SdlWindow& window, SdlAudioBackend* audio) {
    // A close request only clears this flag: the rest of the queue is still drained, and run then
    // leaves its loop before stepping another frame.
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                running = false;
                break;
            // SDL can send both events for one resize; refreshing twice is harmless because it
            // just reads the sizes again.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                viewport.refresh(window);
                Engine::requestRedraw();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // Drawing is on demand, so an uncovered window has to ask for its picture again.
                Engine::requestRedraw();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Input is released before the focus listeners run, so they do not see keys or
                // touches from before the loss as held.
                Input::releaseAll();
                Engine::onFocusLost.raise();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Engine::onFocusRegained.raise();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            // This id marks mouse events that SDL made from a touch; the finger events already
            // report those.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::reportMouseMove(viewport.fromWindow(static_cast<float>(e.motion.x),
                                                           static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                // The position goes first, so the press lands where the event happened even if no
                // motion event came before it.
                Input::reportMouseMove(viewport.fromWindow(static_cast<float>(e.button.x),
                                                           static_cast<float>(e.button.y)));
                const int button = mouseButton(e.button.button);
                if (button >= 0)
                    Input::reportMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // With reversed scrolling SDL flags the values as flipped; negating them restores
                // the usual sign, so a flipped 1.5 becomes -1.5.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::reportMouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Input::reportFinger(fingerKey(e.tfinger), fingerPhase(e.type),
                                viewport.fromNormalized(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-down events; only the first one is passed on.
            if (!e.key.repeat) {
                const KeyCode key = SdlPlatform::keyFromSdl(e.key.keysym.sym);
                if (key != KeyCode::None)
                    Input::reportKey(key, e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // SDL leaves freeing the file name to the receiver, so it is copied before being
                // released.
                const std::string path(e.drop.file);
                SDL_free(e.drop.file);
                Platform::deliverFilePath(path);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The pointer is null when no sound device was opened.
            if (audio)
                audio->setPaused(true);
            Input::releaseAll();
            Engine::onFocusLost.raise();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (audio)
                audio->setPaused(false);
            Engine::onFocusRegained.raise();
            break;
        default:
            break;
        }
    }
    return running;
}

} // namespace

// The ranges rely on KeyCode numbering its letters, digits and function keys consecutively, as SDL
// does: SDLK_c is SDLK_a + 2 and so gives KeyCode::A + 2. Unlisted keys give None, which
// pumpEvents does not report.
KeyCode SdlPlatform::keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    default:
        return KeyCode::None;
    }
}

int SdlPlatform::run(const Platform::RunSettings& settings) {
    // The hints are set before SDL starts, so they already hold for the first event and for the
    // window's creation.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        Log::error(logLine("SDL: ", SDL_GetError()));
        return 1;
    }
    SdlWindow window;
    SdlWindow::Options options;
    options.width = WINDOW_WIDTH;
    options.height = WINDOW_HEIGHT;
    if (!window.open(options)) {
        SDL_Quit();
        return 1;
    }
    Viewport viewport;
    // Gives Screen its real size before the renderer is initialised or a frame is stepped.
    viewport.refresh(window);
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0)
        Screen::setDpi(ddpi);

    Device::setType(Device::Type::Desktop);
    Input::setMousePresent(true);
    Input::setMouseAsTouch(true);
    Input::setTouchSupported(SDL_GetNumTouchDevices() > 0);
    Platform::setUrlHandler(&Platform::launchBrowser);
    Platform::setCursorHandler(
        [](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); });

    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::open();
    // Ownership moves to the mixer in the next step, so the plain pointer is taken first; the loop
    // needs it for pausing. It must not be used after the backend is replaced during teardown.
    SdlAudioBackend* audioDevice = audio.get();
    if (audio)
        AudioMixer::instance().setBackend(std::move(audio));
    if (audioDevice)
        audioDevice->start();

    if (!FrameRenderer::initGL())
        Log::warning("the renderer could not use the GL context");
    FrameRenderer::install();
    // Nothing has changed yet, so the first frame has to be asked for.
    Engine::requestRedraw();

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    bool running = true;
    bool shotWritten = false;
    while (running && !Platform::quitRequested() &&
           (settings.frames < 0 || frame < settings.frames)) {
        running = pumpEvents(viewport, window, audioDevice);
        if (!running)
            break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float elapsed = static_cast<float>(now - last) / static_cast<float>(frequency);
        last = now;
        // A fixed frame time wins over the clock. Otherwise a long stall, such as a dragged
        // window, advances the game by at most MAX_DT.
        const float dt = settings.dt > 0.0f ? settings.dt : std::clamp(elapsed, 0.0f, MAX_DT);

        // The current frame is not counted yet: with frames = 3 this holds when frame is 2. A run
        // without a limit has no last frame.
        const bool lastFrame = settings.frames >= 0 && frame + 1 == settings.frames;
        if (lastFrame && !settings.screenshot.empty())
            FrameRenderer::forceNextFrame();
        Engine::step(dt);
        AudioMixer::instance().update(dt);
        ++frame;

        // The capture comes before the swap, since the back buffer's contents are undefined once
        // it has been swapped.
        if (FrameRenderer::drewLastFrame()) {
            if (lastFrame && !settings.screenshot.empty())
                shotWritten = Screenshot::capture(settings.screenshot, viewport.pixelWidth,
                                                  viewport.pixelHeight);
            window.swap(); // vsync paces the loop
        } else {
            // Nothing new to show: keep updates and input going at about 60 per second
            // without spinning.
            const float spent = static_cast<float>(SDL_GetPerformanceCounter() - now) /
                                static_cast<float>(frequency);
            // After 4 ms of work about 12.7 ms remain, cut to a delay of 12; a rest of 1 ms or
            // less is skipped.
            const float rest = 1.0f / 60.0f - spent;
            if (rest > 0.001f)
                SDL_Delay(static_cast<Uint32>(rest * 1000.0f));
        }
    }

    // The renderer lets go of GL while the window still holds the context.
    FrameRenderer::uninstall();
    FrameRenderer::shutdownGL();
    Platform::setUrlHandler(nullptr);
    // The handler calls SDL, so it is removed before SDL shuts down.
    Platform::setCursorHandler(nullptr);
    // Detaches the mixer from the SDL sound device ahead of SDL_Quit.
    AudioMixer::instance().setBackend(nullptr);
    window.close();
    SDL_Quit();
    // As headless: a picture asked for and not written fails the run.
    return !settings.screenshot.empty() && !shotWritten ? 1 : 0;
}

} // namespace engine
