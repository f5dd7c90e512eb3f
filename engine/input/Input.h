// Touches, mouse and keys as the game reads them once per frame. The platform reports raw
// events as they arrive; beginFrame() turns them into this frame's state (phases, deltas and
// edges), so every component of a frame sees the same input. Positions are screen pixels with
// the origin at the bottom-left corner.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class InputScript;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; // 2 for the second quick tap on the same spot, and so on
};

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    KeypadPlus,
    KeypadMinus,
    PageUp,
    PageDown,
    Escape,
    Space,
    Return,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Count
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
  public:
    // Frame state, read by components.
    static int touchCount();
    // The i-th touch of this frame, oldest first; a default touch when i is out of range.
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();

    // The pointer: the mouse, or the first touch that is not the mouse's own.
    static Vec2 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();

    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);

    static bool mousePresent();
    static bool touchSupported();
    static void setMousePresent(bool present);
    static void setTouchSupported(bool supported);

    // On a desktop the left mouse button acts as one touch (id 0) while no real touch is down.
    static void setMouseAsTouch(bool enabled);
    static bool mouseAsTouch();
    // Touches move the pointer and hold the left button, so code that only reads the mouse
    // also works on a touch screen.
    static void setSimulateMouseWithTouches(bool enabled);

    // Raw events, in arrival order. Positions are screen pixels, origin bottom-left.
    static void reportMouseMove(Vec2 position);
    static void reportMouseButton(int button, bool down);
    static void reportMouseWheel(Vec2 delta);
    static void reportKey(KeyCode key, bool down);
    // Real fingers carry the platform's identifiers; they get the smallest free touch id.
    static void reportFinger(int64_t platformFinger, TouchPhase phase, Vec2 position);
    // A touch whose id is chosen by the caller (scripts, the autoplay bot); seen next frame.
    // Phase Began starts it, Moved moves it, Ended or Canceled lifts it.
    static void injectTouch(int finger, TouchPhase phase, Vec2 position);
    // Everything held is released, as when the window loses focus.
    static void releaseAll();

    // Scripted touches applied at the frames the script names.
    static void setScript(std::optional<InputScript> script);

    // Makes queued events this frame's state; `dt` times double taps.
    static void beginFrame(float dt);
    // Frames begun so far; scripted events are matched against it.
    static int64_t frameIndex();

    // Back to nothing held, no script, desktop defaults.
    static void reset();

    // How close in time and space a tap must follow the previous one to count as a repeat.
    static constexpr float MULTI_TAP_SECONDS = 0.3f;
    static constexpr float MULTI_TAP_PIXELS = 40.0f;
    static constexpr int MOUSE_BUTTONS = 3;
    static constexpr int MOUSE_TOUCH_ID = 0;
};

} // namespace engine
