// The frame. Engine::step(dt) runs one frame in a fixed order, the same under the desktop
// window, the browser and the tests:
//   input frame begin -> frame hooks -> starts -> updates -> late updates -> sequences ->
//   end-of-frame waits
//   -> deferred destroys -> pending scene load -> render.
// The platform pumps its events before calling step. Rendering goes through a function the
// renderer registers, so the core does not depend on the renderer.
#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace engine {

class Engine {
  public:
    // Registers the engine's component types (once) and resets frame time.
    static void initialize();
    static bool initialized();
    // Destroys every scene and drops queued work; the registry stays.
    static void shutdown();

    static void step(float dt);

    // Raised by the platform when the app loses or regains the focus (a full-screen ad too).
    static inline Event<> onFocusLost;
    static inline Event<> onFocusRegained;
    // Raised in the render step, before the render function.
    static inline Event<> onBeforeRender;

    // Work that finished elsewhere (decode workers) lands on the main thread here, at the start
    // of every frame, before the starts and updates that may use it. Kept for the process:
    // a module adds its hook once, the first time it has work out.
    using FrameHook = void (*)();
    static void addFrameHook(FrameHook hook);

    using RenderFunction = std::function<void()>;
    static void setRenderFunction(RenderFunction render);
    // The renderer may add its own "something changed" test (materials, texts...).
    static void setRedrawCheck(std::function<bool()> check);
    // Anything that changes what is seen asks for a redraw; cleared after each render step.
    static void requestRedraw();
    static bool needsRedraw();

    // For tests: how many frames step() ran.
    static long long frames();
};

} // namespace engine
