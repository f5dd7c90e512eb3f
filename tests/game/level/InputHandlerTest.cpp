// The touch state machine as its owner hears it: the callback sequences for fingers and mouse
// buttons, on a phone and on a desktop.
#include "game/level/InputHandler.h"
#include "engine/core/Device.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;
using State = InputHandler::InputState;
using Call = std::pair<State, State>; // (state, lastState)
using Calls = std::vector<Call>;

class InputHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::reset();
        engine::Device::setType(engine::Device::Type::Handheld);
    }
    void TearDown() override {
        Input::reset();
        engine::Device::setType(engine::Device::Type::Desktop);
    }

    // One frame: the engine folds in what was reported, then the owner updates its handler.
    // Answers the calls of that frame.
    Calls frame() {
        Input::beginFrame(1.0f / 60.0f);
        Calls calls;
        mHandler.update([&](State s, State last) { calls.emplace_back(s, last); });
        return calls;
    }
    Calls touch(int finger, TouchPhase phase, Vec2 at) {
        Input::injectTouch(finger, phase, at);
        return frame();
    }

    InputHandler mHandler;
};

const Call NAVIGATE_BEGINS{State::Navigate, State::None};
const Call NAVIGATING{State::Navigate, State::Navigate};
const Call NAVIGATE_ENDS{State::None, State::Navigate};

} // namespace

TEST_F(InputHandlerTest, OneFingerIsADragFromDownToUp) {
    EXPECT_EQ(frame(), Calls{});
    EXPECT_EQ(touch(0, TouchPhase::Began, {100, 200}), Calls{NAVIGATE_BEGINS});
    EXPECT_EQ(mHandler.BeginNavigatePosition(), (Vec2{100, 200}));
    EXPECT_EQ(touch(0, TouchPhase::Moved, {130, 180}), Calls{NAVIGATING});
    // The drag is measured from where the finger went down; the pointer follows the finger.
    EXPECT_EQ(mHandler.BeginNavigatePosition(), (Vec2{100, 200}));
    EXPECT_EQ(mHandler.Position(), (Vec2{130, 180}));
    EXPECT_EQ(mHandler.PositionLast(), (Vec2{100, 200}));
    EXPECT_EQ(frame(), Calls{NAVIGATING}); // held still
    EXPECT_EQ(touch(0, TouchPhase::Ended, {130, 180}), Calls{NAVIGATE_ENDS});
    EXPECT_EQ(frame(), Calls{});
    EXPECT_EQ(mHandler.State(), State::None);

    // The next gesture starts afresh.
    EXPECT_EQ(touch(0, TouchPhase::Began, {10, 20}), Calls{NAVIGATE_BEGINS});
    EXPECT_EQ(mHandler.BeginNavigatePosition(), (Vec2{10, 20}));
}

TEST_F(InputHandlerTest, ASecondFingerTurnsADragIntoAScrollUntilEveryFingerIsLifted) {
    touch(0, TouchPhase::Began, {100, 100});
    EXPECT_EQ(touch(1, TouchPhase::Began, {100, 300}), (Calls{{State::Scroll, State::Navigate}}));
    EXPECT_FLOAT_EQ(mHandler.TouchesDistance(), 200.0f);
    touch(1, TouchPhase::Moved, {100, 400});
    EXPECT_FLOAT_EQ(mHandler.TouchesDistance(), 300.0f);
    EXPECT_TRUE(mHandler.Touches()[1].has_value());
    EXPECT_EQ(mHandler.Touches()[1]->mPositionLast, (Vec2{100, 300}));

    // One finger left: still a scroll, never a drag again.
    EXPECT_EQ(touch(1, TouchPhase::Ended, {100, 400}), (Calls{{State::Scroll, State::Scroll}}));
    EXPECT_EQ(touch(0, TouchPhase::Moved, {150, 100}), (Calls{{State::Scroll, State::Scroll}}));
    EXPECT_EQ(touch(0, TouchPhase::Ended, {150, 100}), (Calls{{State::None, State::Scroll}}));
    EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputHandlerTest, OnlyAFreshSingleTouchStartsADrag) {
    // Two fingers landing together scroll, and lifting one of them does not make a drag.
    Input::injectTouch(0, TouchPhase::Began, {100, 100});
    Input::injectTouch(1, TouchPhase::Began, {300, 100});
    EXPECT_EQ(frame(), (Calls{{State::Scroll, State::None}}));
    EXPECT_EQ(mHandler.Position(), (Vec2{100, 100})); // the pointer is the first finger
    touch(1, TouchPhase::Ended, {300, 100});
    EXPECT_EQ(mHandler.State(), State::Scroll);
    touch(0, TouchPhase::Ended, {100, 100});
    EXPECT_EQ(mHandler.State(), State::None);

    // A touch the engine first sees already moving does not start a drag, held or moved.
    EXPECT_EQ(touch(2, TouchPhase::Moved, {50, 50}), Calls{});
    EXPECT_EQ(touch(2, TouchPhase::Moved, {60, 50}), Calls{});
    EXPECT_EQ(frame(), Calls{});
    EXPECT_EQ(touch(2, TouchPhase::Ended, {60, 50}), Calls{});
    EXPECT_EQ(touch(0, TouchPhase::Began, {70, 70}), Calls{NAVIGATE_BEGINS});
}

TEST_F(InputHandlerTest, TheRightButtonScrollsAndTheLeftKeepsAScrollGoing) {
    // With the mouse standing in for a finger and without: the left button alone drags, and
    // once the right button started a scroll the left one keeps it a scroll.
    for (bool mouseAsTouch : {false, true}) {
        SCOPED_TRACE(mouseAsTouch ? "mouse as touch" : "plain mouse");
        Input::reset();
        Input::setMouseAsTouch(mouseAsTouch);
        mHandler = InputHandler();
        Input::reportMouseMove({40, 50});

        Input::reportMouseButton(0, true);
        EXPECT_EQ(frame(), Calls{NAVIGATE_BEGINS});
        EXPECT_EQ(mHandler.BeginNavigatePosition(), (Vec2{40, 50}));
        Input::reportMouseButton(0, false);
        EXPECT_EQ(frame(), Calls{NAVIGATE_ENDS});
        frame();

        Input::reportMouseButton(1, true);
        EXPECT_EQ(frame(), (Calls{{State::Scroll, State::None}}));
        Input::reportMouseButton(0, true);
        EXPECT_EQ(frame(), (Calls{{State::Scroll, State::Scroll}}));
        Input::reportMouseButton(1, false);
        EXPECT_EQ(frame(), (Calls{{State::Scroll, State::Scroll}}));
        Input::reportMouseMove({80, 90});
        EXPECT_EQ(frame(), (Calls{{State::Scroll, State::Scroll}}));
        EXPECT_EQ(mHandler.Position(), (Vec2{80, 90}));
        Input::reportMouseButton(0, false);
        EXPECT_EQ(frame(), (Calls{{State::None, State::Scroll}}));
    }
}

TEST_F(InputHandlerTest, ADesktopHearsEveryFrameEvenWithNothingPressed) {
    engine::Device::setType(engine::Device::Type::Desktop);
    const Call idle{State::None, State::None};
    EXPECT_EQ(frame(), Calls{idle});
    EXPECT_EQ(frame(), Calls{idle});
    Input::reportMouseButton(0, true);
    EXPECT_EQ(frame(), Calls{NAVIGATE_BEGINS});
    Input::reportMouseButton(0, false);
    EXPECT_EQ(frame(), Calls{NAVIGATE_ENDS});
    EXPECT_EQ(frame(), Calls{idle});

    // An update without a callback just keeps the state.
    Input::reportMouseButton(1, true);
    Input::beginFrame(1.0f / 60.0f);
    mHandler.update({});
    EXPECT_EQ(mHandler.State(), State::Scroll);
}
