// Screen facts: the safe area with and without the simulated notch, and sizes that must not
// reach zero.
#include "engine/core/Screen.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct ScreenReset {
    ScreenReset() { Screen::reset(); }
    ~ScreenReset() { Screen::reset(); }
};
} // namespace

TEST(Screen, SafeAreaIsTheWholeScreenUntilTheFakeNotch) {
    ScreenReset reset;
    Screen::setSize(375, 812);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 375, 812));
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::Portrait);

    int changes = 0;
    auto connection = Screen::onChanged().subscribe([&] { ++changes; });
    Screen::setFakeNotch(true);
    // The notched phone's insets: 44 at the top, 34 at the bottom of 812.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 34, 375, 812 - 44 - 34));
    EXPECT_EQ(changes, 1);

    // It scales with the screen.
    Screen::setSize(750, 1624);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 68, 750, 1624 - 88 - 68));
    Screen::setFakeNotch(false);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 750, 1624));
}

TEST(Screen, ZeroOrAbsurdSizesAreGuarded) {
    ScreenReset reset;
    Screen::setSize(540, 960);
    LogCapture log;
    Screen::setSize(0, 0); // a minimized window
    Screen::setSize(-5, 100);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_TRUE(log.contains("ignored"));

    // Insets bigger than the screen still leave a positive area.
    Screen::setSize(10, 10);
    Screen::setInsets(50, 50, 50, 50);
    const Rect area = Screen::safeArea();
    EXPECT_GT(area.width, 0);
    EXPECT_GT(area.height, 0);
    Screen::setDpi(0.0f);
    EXPECT_GT(Screen::dpi(), 0.0f);
}
