// Touch scripts: what reads, what is skipped with a reason, and where the touches land.
#include "engine/input/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(InputScript, ReadsEventsCommentsAndOptionalFinger) {
    // The text mixes tabs, a carriage return, a blank line and a last line without a newline; each
    // event must still be read.
    const auto script = InputScript::parse("# a drag with two fingers\n"
                                           "\n"
                                           "3 down 100 200\n"
                                           "4 move 110.5 190 # trailing comment\n"
                                           "2\tdown 10 20 1\r\n"
                                           "4 up 120 180\n"
                                           "2 up 10 20 1",
                                           "drag.txt");
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 5u);
    // Ordered by frame; one frame keeps the file's order.
    EXPECT_EQ(e[0].frame, 2);
    EXPECT_EQ(e[0].finger, 1);
    EXPECT_EQ(e[0].phase, TouchPhase::Began);
    EXPECT_EQ(e[1].phase, TouchPhase::Ended);
    // Comment and blank lines count, so the number matches what an editor shows.
    EXPECT_EQ(e[1].line, 7);
    EXPECT_EQ(e[2].frame, 3);
    // A line without a fifth field belongs to finger 0.
    EXPECT_EQ(e[2].finger, 0);
    EXPECT_EQ(e[3].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(e[3].position.x, 110.5f);
    EXPECT_EQ(e[4].phase, TouchPhase::Ended);
}

TEST(InputScript, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"x down 1 2", "bad frame number"},   {"-1 down 1 2", "bad frame number"},
        {"1 tap 1 2", "unknown action"},      {"1 down 1", "expected FRAME"},
        {"1 down 1 2 3 4", "expected FRAME"}, {"1 down one 2", "bad position"},
        {"1 down nan 2", "bad position"},     {"1 down 1 2 10", "bad finger"},
        {"1 down 1 2 -1", "bad finger"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto script = InputScript::parse(std::string("0 down 5 5\n") + c.line, "s.txt");
        EXPECT_EQ(script.events().size(), 1u) << c.line;
        EXPECT_TRUE(log.contains("input script s.txt:2: ")) << c.line << "\n" << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << c.line << "\n" << log.text();
    }
}

TEST(InputScript, MissingFileOrAFolderAnswersNone) {
    LogCapture log;
    EXPECT_FALSE(InputScript::loadFile("/nonexistent/touches.txt"));
    EXPECT_TRUE(log.contains("cannot be read"));
    // A folder exists, so it needs a check and a message of its own, apart from the unreadable
    // file.
    EXPECT_FALSE(InputScript::loadFile("/tmp"));
    EXPECT_TRUE(log.contains("input script /tmp: is a folder, not a file"));
}

TEST(InputScript, WindowPixelsBecomeScreenPixelsFromTheBottom) {
    const Vec2 p = InputScript::toScreen({135, 240}, 540, 960);
    EXPECT_FLOAT_EQ(p.x, 135);
    // Script coordinates run down from the top and screen coordinates up from the bottom: 960 -
    // 240 = 720.
    EXPECT_FLOAT_EQ(p.y, 720);
    // A window of another size stretches the script.
    const Vec2 q = InputScript::toScreen({135, 240}, 1080, 1440);
    // Each axis scales by itself: 135 * 1080 / 540 = 270 and 720 * 1440 / 960 = 1080.
    EXPECT_FLOAT_EQ(q.x, 270);
    EXPECT_FLOAT_EQ(q.y, 1080);
}

TEST(InputScript, PlaysAtTheFramesItNames) {
    // Input and Screen keep static state, so the test resets both before and after.
    Input::reset();
    Screen::reset();
    Screen::setSize(1080, 1920);
    Input::setScript(InputScript::parse("1 down 270 480\n2 move 270 240\n3 up 270 240\n", "t"));
    // Frames count from 0, so the event for frame 1 must not show yet.
    Input::beginFrame(0.016f); // frame 0
    EXPECT_EQ(Input::touchCount(), 0);
    Input::beginFrame(0.016f); // frame 1
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 540);
    // The screen is twice the script's size: (960 - 480) * 2 = 960.
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 960);
    Input::beginFrame(0.016f);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The script moves from 480 up to 240, and on screen y grows from 960 to 1440, a positive
    // delta of 480.
    EXPECT_FLOAT_EQ(Input::getTouch(0).deltaPosition.y, 480);
    Input::beginFrame(0.016f);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame and is gone in the next.
    Input::beginFrame(0.016f);
    EXPECT_EQ(Input::touchCount(), 0);
    Input::reset();
    Screen::reset();
}
