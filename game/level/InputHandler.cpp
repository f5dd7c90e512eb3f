// The touch state machine: touches first, the mouse when the engine reports none.
#include "game/level/InputHandler.h"

#include "engine/core/Device.h"

#include <vector>

namespace {

using engine::TouchPhase;

bool isActive(TouchPhase phase) {
    return phase == TouchPhase::Began || phase == TouchPhase::Moved ||
           phase == TouchPhase::Stationary;
}

} // namespace

engine::Vec2 InputHandler::Position() const {
    return engine::Input::mousePosition();
}

void InputHandler::switchToState(InputState state, const ProcessState& processState) {
    if (state == mState)
        return;
    InputState previous = mState;
    mState = state;
    if (processState)
        processState(state, previous);
}

void InputHandler::update(const ProcessState& processState) {
    const InputState lastState = mState;
    if (engine::Input::touchCount() > 0)
        checkTouches();
    else
        checkMouse();

    // A phone has nothing to tell while no finger is down; a desktop's pointer is always
    // there, so its owner hears every frame.
    if (engine::Device::type() != engine::Device::Type::Desktop && mState == InputState::None &&
        lastState == InputState::None)
        return;

    if (processState)
        processState(mState, lastState);

    if (mState != lastState) {
        // A new gesture measures its movement from here, not from the last one's end.
        mPositionLast = mPosition;
        if (mState == InputState::Navigate)
            mBeginNavigatePosition = mPosition;
    }
}

float InputHandler::firstTwoDistance() {
    return (engine::Input::getTouch(0).position - engine::Input::getTouch(1).position).length();
}

void InputHandler::checkTouches() {
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    std::array<std::optional<InputTouch>, 2> recorded;
    int32_t n = 0;
    for (const engine::Touch& touch : touches) {
        if (!isActive(touch.phase))
            continue;
        if (n < 2)
            recorded[static_cast<size_t>(n)] =
                InputTouch{touch.position, touch.position - touch.deltaPosition, touch.phase};
        ++n;
    }
    const int32_t prev = mTouchesNum;

    switch (mState) {
    case InputState::None:
        // Only a gesture that starts from nothing counts: a finger left over from a scroll, or
        // one the engine first saw already moving, never starts a drag.
        if (prev == 0) {
            if (n == 2) {
                mState = InputState::Scroll;
                mTouchesDistance = firstTwoDistance();
            } else if (n == 1 && touches.front().phase == TouchPhase::Began) {
                mState = InputState::Navigate;
            }
        }
        break;
    case InputState::Navigate:
        if (n != 1 && prev == 1) {
            if (n == 2) {
                mState = InputState::Scroll;
                mTouchesDistance = firstTwoDistance();
            } else {
                mState = InputState::None;
            }
        }
        break;
    case InputState::Scroll:
        // A scroll ends only when every finger is lifted.
        if (n == 0)
            mState = InputState::None;
        else if (recorded[1])
            mTouchesDistance = (recorded[0]->mPosition - recorded[1]->mPosition).length();
        break;
    }

    mTouchesNum = n;
    mTouches = recorded;

    mPositionLast = mPosition;
    if (recorded[1])
        mPosition = (recorded[0]->mPosition + recorded[1]->mPosition) * 0.5f;
    else if (recorded[0])
        mPosition = recorded[0]->mPosition;
    else if (touches.size() > 1)
        mPosition = (touches[0].position + touches[1].position) * 0.5f;
    else if (!touches.empty())
        mPosition = touches[0].position;
    else
        mPosition = {};
}

void InputHandler::checkMouse() {
    // No touch is listed at all, so none is held: a later finger starts from nothing even if
    // the engine dropped the last ones without reporting their end.
    mTouchesNum = 0;
    mTouches = {};

    if (engine::Input::getMouseButton(static_cast<int>(engine::MouseButton::Right)))
        mState = InputState::Scroll;
    else if (engine::Input::getMouseButton(static_cast<int>(engine::MouseButton::Left)))
        mState = mState == InputState::Scroll ? InputState::Scroll : InputState::Navigate;
    else
        mState = InputState::None;

    mPositionLast = mPosition;
    mPosition = engine::Input::mousePosition();
}
