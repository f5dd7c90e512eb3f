// The touch state machine shared by the level, the gallery and the chest room: once a frame it
// turns the engine's touches (or, with none, the mouse) into nothing pressed, a one-finger drag
// or a two-finger scroll, and tells its owner. The owner decides what a change means.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class InputHandler {
  public:
    enum class InputState : int32_t { None = 0, Navigate = 1, Scroll = 2 };

    // One of the two touches the handler follows, as the engine reported it this frame.
    struct InputTouch {
        engine::Vec2 mPosition;
        engine::Vec2 mPositionLast; // where it was a frame ago
        engine::TouchPhase mTouchPhase = engine::TouchPhase::Began;
    };

    // (state, lastState).
    using ProcessState = std::function<void(InputState, InputState)>;

    InputHandler() = default;

    // Once a frame, before the owner's own work that depends on it. The callback is called
    // every frame something is held (with equal arguments while nothing changes), once on the
    // frame of release, and on a desktop every frame.
    void update(const ProcessState& processState);

    InputState State() const { return mState; }
    // Read live from the engine: the pointer, which on a touch screen follows the touch.
    engine::Vec2 Position() const;
    engine::Vec2 PositionLast() const { return mPositionLast; }
    engine::Vec2 BeginNavigatePosition() const { return mBeginNavigatePosition; }
    // Screen distance between the two fingers while scrolling.
    float TouchesDistance() const { return mTouchesDistance; }
    // The touches followed this frame; none for a missing one.
    const std::array<std::optional<InputTouch>, 2>& Touches() const { return mTouches; }

    void switchToState(InputState state, const ProcessState& processState);

  private:
    void checkTouches();
    void checkMouse();
    static float firstTwoDistance();

    std::array<std::optional<InputTouch>, 2> mTouches;
    int32_t mTouchesNum = 0;
    float mTouchesDistance = 0.0f;
    InputState mState = InputState::None;
    engine::Vec2 mPosition;
    engine::Vec2 mPositionLast;
    engine::Vec2 mBeginNavigatePosition;
};
