// The frame's input state: phases and deltas of touches, the mouse standing in for a finger,
// key and button edges, and touches injected by code.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Input is shared by the whole process, so each test starts and ends with a reset; without it a
// held button or a tap count would leak into the next test. The tests report events, call frame(),
// and then read what that frame shows.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    // Events reported since the last call show up in the getters after this one. The step of 1/60
    // s also sets the time between taps: thirty calls make half a second.
    static void frame() { Input::beginFrame(1.0f / 60.0f); }
};

} // namespace

TEST_F(InputTest, MouseActsAsOneTouchThroughAllPhases) {
    // The pointer is placed before the press, so the touch begins at (100, 100) and the next delta
    // is measured from there.
    Input::reportMouseMove({100, 100});
    Input::reportMouseButton(0, true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, Input::MOUSE_TOUCH_ID);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    // Two moves within one frame merge into one delta: from (100, 100) to (130, 90) is (30, -10),
    // not the last step of (20, -5).
    Input::reportMouseMove({110, 95});
    Input::reportMouseMove({130, 90});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_EQ(Input::getTouch(0).position, Vec2(130, 90));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));

    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0, 0));

    // The ended touch stays listed for the frame that reports it, so the count drops to zero one
    // frame later.
    Input::reportMouseButton(0, false);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButton(0));
}

// Code that polls once a frame would miss a press and release that cancel out, so the release is
// held back until the next frame.
TEST_F(InputTest, AClickWithinOneFrameIsSeenOverTwo) {
    Input::reportMouseButton(0, true);
    Input::reportMouseButton(0, false);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Keys follow the same rule: the first frame shows the key held although it is already up, the
    // second shows the release, and the third shows no edge.
    Input::reportKey(KeyCode::Space, true);
    Input::reportKey(KeyCode::Space, false);
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    frame();
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Space));
}

TEST_F(InputTest, EventsWaitingForTheNextFrameKeepTheirOrder) {
    // The release waits a frame, and so does the key pressed after it.
    Input::reportMouseButton(0, true);
    Input::reportMouseButton(0, false);
    // Showing Return in the first frame would put it ahead of the mouse release reported before
    // it, so both arrive in the second.
    Input::reportKey(KeyCode::Return, true);
    frame();
    EXPECT_FALSE(Input::getKey(KeyCode::Return));
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Return));
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    Input::reportKey(KeyCode::Escape, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_FALSE(Input::getKey(KeyCode::Return));
    Input::reportKey(KeyCode::Escape, true); // auto-repeat is not a new press
    frame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    Input::reportKey(KeyCode::Escape, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    // Count was never reported as pressed, and asking for it has to answer false.
    EXPECT_FALSE(Input::getKey(KeyCode::Count));
}

TEST_F(InputTest, MouseStaysAMouseWhenMouseAsTouchIsOffOrAFingerIsDown) {
    // Turning the option off removes the touch but not the buttons, which still answer as held.
    Input::setMouseAsTouch(false);
    Input::reportMouseButton(0, true);
    Input::reportMouseButton(1, true);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getMouseButton(1));
    // Button 0 is let go here so that the press further down is a new one.
    Input::reportMouseButton(0, false);
    frame();

    Input::setMouseAsTouch(true);
    Input::reportFinger(777, TouchPhase::Began, {5, 5});
    frame();
    // The finger was down first, so this press must not add a second touch beside it.
    Input::reportMouseButton(0, true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1); // only the real finger
    EXPECT_EQ(Input::getTouch(0).position, Vec2(5, 5));
}

TEST_F(InputTest, InjectedTouchesKeepTheirFingerAndMoveThePointer) {
    Input::injectTouch(0, TouchPhase::Began, {10, 10});
    Input::injectTouch(1, TouchPhase::Began, {50, 10});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    // The first finger also drives the pointer: its position becomes the mouse position and its
    // beginning counts as a press of button 0.
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    // The events come in the order 1, 0, yet the list keeps the order in which the fingers began.
    // Finger 1 moves from (50, 10) to (60, 20), a delta of (10, 10).
    Input::injectTouch(1, TouchPhase::Moved, {60, 20});
    Input::injectTouch(0, TouchPhase::Ended, {10, 10});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, Vec2(10, 10));
    frame();
    // With finger 0 gone, finger 1 slides down to index 0. An index is therefore no lasting name
    // for a touch; fingerId is. Button 0 stays held while this finger is down.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::getTouch(5).fingerId, 0); // out of range answers a default touch
}

TEST_F(InputTest, ATouchFirstSeenMovingIsNotABeginning) {
    // No Began came for finger 3, so it joins the list as Moved; code that waits for Began must
    // not take it for a new press.
    Input::injectTouch(3, TouchPhase::Moved, {1, 2});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // Lifting a finger that is not down changes nothing.
    Input::injectTouch(4, TouchPhase::Ended, {1, 2});
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, QuickTapsOnOneSpotCountUp) {
    // Each tap takes three frames: one begins it, one ends it, and one drops it from the list. The
    // second Began thus comes 0.05 s after the first, soon enough to count as tap 2.
    for (int tap = 1; tap <= 2; ++tap) {
        Input::injectTouch(0, TouchPhase::Began, {100, 100});
        frame();
        EXPECT_EQ(Input::getTouch(0).tapCount, tap);
        Input::injectTouch(0, TouchPhase::Ended, {100, 100});
        frame();
        frame();
    }
    // Far away, or late, starts again.
    Input::injectTouch(0, TouchPhase::Began, {300, 100});
    frame();
    EXPECT_EQ(Input::getTouch(0).tapCount, 1);
    Input::injectTouch(0, TouchPhase::Ended, {300, 100});
    frame();
    // Thirty idle frames at 1/60 s put half a second between the taps, so the count restarts
    // although the spot is the same.
    for (int i = 0; i < 30; ++i)
        frame();
    Input::injectTouch(0, TouchPhase::Began, {300, 100});
    frame();
    EXPECT_EQ(Input::getTouch(0).tapCount, 1);
}

TEST_F(InputTest, ReleaseAllCancelsWhatIsHeld) {
    Input::injectTouch(0, TouchPhase::Began, {1, 1});
    Input::reportKey(KeyCode::A, true);
    frame();
    // The effect shows in the next frame. The touch reads Canceled rather than Ended, so a game
    // can tell it from a real lift, while the key and the button that the touch was holding report
    // ordinary releases.
    Input::releaseAll();
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}
