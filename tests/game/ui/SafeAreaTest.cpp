// The safe-area fit and the shared screen watch: the simulated notch frame, phones refitting
// on a safe-area change, desktops reporting a resolution change without refitting, and
// canvases with nothing (or no room) to fit.
#include "UiFrameworkFixture.h"

#include <cmath>

using engine::GameObject;
using engine::Vec2;

namespace {

// Tests here set up the engine's Screen, step frames so the shared watch can see a change, and
// then read the anchors. Anchors are fractions of the screen, so the expected values are pixel
// edges divided by the screen size.
class SafeAreaTest : public UiFrameworkTest {
  protected:
    // The fixture's canvas with a full-size "safe_area" child and the script.
    SafeAreaScript& fitted(GameObject* canvas = nullptr) {
        // Null stands for the fixture's canvas, because a non-static member cannot be a default
        // argument.
        canvas = canvas ? canvas : mCanvas;
        GameObject* area = GameObject::create("safe_area", &canvas->transform(), true);
        area->rectTransform()->setAnchorMin({0, 0});
        area->rectTransform()->setAnchorMax({1, 1});
        area->rectTransform()->setSizeDelta({0, 0});
        return canvas->addComponent<SafeAreaScript>();
    }
    // One pixel on a 1920 high screen is about 0.0005 of an anchor, some fifty times the
    // tolerance, so an edge that is off by a single pixel fails.
    static void expectAnchors(const SafeAreaScript& s, Vec2 min, Vec2 max) {
        const engine::RectTransform* rt = s.safeAreaTransform();
        ASSERT_NE(rt, nullptr);
        EXPECT_NEAR(rt->anchorMin().x, min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin().y, min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().x, max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().y, max.y, 1e-5f);
    }
};

TEST_F(SafeAreaTest, TheSimulatedNotchFrameInsetsAPhoneScreen) {
    PlatformHelper::FakeIPhoneXFrame = true;
    engine::Screen::setSize(1080, 1920);
    // The frame takes 50 pixels off the width and 100 off the height: 1080 - 50 = 1030 and 1920 -
    // 100 = 1820. With the lower left corner at 25, 25 that leaves 75 pixels at the top.
    EXPECT_EQ(SafeAreaScript::ScreenWidth(), 1030);
    EXPECT_EQ(SafeAreaScript::ScreenHeight(), 1820);
    EXPECT_EQ(SafeAreaScript::ScreenSafeArea(), engine::Rect(25, 25, 1030, 1820));

    SafeAreaScript& s = fitted();
    frames(1);
    expectAnchors(s, {25.0f / 1080, 25.0f / 1920}, {1055.0f / 1080, 1845.0f / 1920});
    // The canvas keeps 540x960 units on a screen twice that size, and the safe area is reported in
    // those units: 515 by 910.
    EXPECT_EQ(SafeAreaScript::GetCanvasSize(), Vec2(540, 960));
    const Vec2 area = SafeAreaScript::GetSafeAreaSize();
    EXPECT_NEAR(area.x, 540.0f * 1030 / 1080, 1e-3f);
    EXPECT_NEAR(area.y, 960.0f * 1820 / 1920, 1e-3f);
}

TEST_F(SafeAreaTest, APhoneRefitsEveryCanvasWhenTheSafeAreaChanges) {
    SafeAreaScript& first = fitted();
    GameObject* second = GameObject::create("hud_canvas", nullptr, true);
    second->addComponent<engine::Canvas>();
    SafeAreaScript& other = fitted(second);
    ASSERT_EQ(SafeAreaScript::helpers().size(), 2u);
    frames(1);
    expectAnchors(other, {0, 0}, {1, 1});

    int orientation = 0;
    auto c = SafeAreaScript::onOrientationChange().subscribe([&] { ++orientation; });
    // The second inset is the top and the fourth the bottom, so the area runs from y = 24 to 960 -
    // 48 = 912. The screen size stays the same, so no orientation event may follow.
    engine::Screen::setInsets(0, 48, 0, 24);
    frames(1);
    expectAnchors(first, {0, 24.0f / 960}, {1, 912.0f / 960});
    expectAnchors(other, {0, 24.0f / 960}, {1, 912.0f / 960});
    EXPECT_EQ(orientation, 0);

    // Both changes land before one step, so a single pass has to refit and raise the event once.
    engine::Screen::setInsets(0, 0, 0, 0);
    engine::Screen::setSize(960, 540);
    frames(1);
    EXPECT_EQ(orientation, 1);
    EXPECT_TRUE(SafeAreaScript::isLandscape());
    expectAnchors(first, {0, 0}, {1, 1});
    frames(1);
    EXPECT_EQ(orientation, 1) << "raised once per change";

    // The next instance takes over the watch when the first one goes.
    GameObject::destroy(&first.gameObject());
    // The destroyed object is the fixture's own canvas, so mCanvas must not be used from here on.
    frames(1);
    ASSERT_EQ(SafeAreaScript::helpers().size(), 1u);
    engine::Screen::setSize(540, 960);
    frames(1);
    EXPECT_EQ(orientation, 2);
    EXPECT_FALSE(SafeAreaScript::isLandscape());
}

TEST_F(SafeAreaTest, ADesktopReportsAResolutionChangeWithoutRefitting) {
    SafeAreaScript::setMobileCheck([] { return false; });
    engine::Screen::setInsets(10, 40, 10, 20);
    SafeAreaScript& s = fitted();
    frames(1);
    const Vec2 min{10.0f / 540, 20.0f / 960}, max{530.0f / 540, 920.0f / 960};
    expectAnchors(s, min, max);

    int resolution = 0;
    auto c = SafeAreaScript::onResolutionChange().subscribe([&] { ++resolution; });
    // A refit would move the left anchor to 10 / 1200 = 0.008, while the old fit keeps it at 10 /
    // 540 = 0.019.
    engine::Screen::setSize(1200, 800);
    frames(2);
    EXPECT_EQ(resolution, 1);
    EXPECT_TRUE(SafeAreaScript::isLandscape());
    expectAnchors(s, min, max);
}

TEST_F(SafeAreaTest, ACanvasWithoutASafeAreaOrWithoutSizeFitsNothing) {
    auto& bare = mCanvas->addComponent<SafeAreaScript>();
    // An instance joins the shared list even without a safe_area child, so ApplySafeArea has to
    // cope with a null transform.
    EXPECT_EQ(SafeAreaScript::helpers().size(), 1u);
    EXPECT_EQ(bare.safeAreaTransform(), nullptr);
    bare.ApplySafeArea();

    // A nested canvas squeezed to nothing (the pixel rect of a minimized layout).
    GameObject* nested = GameObject::create("nested", &mCanvas->transform(), true);
    nested->rectTransform()->setSizeDelta({0, 0});
    nested->addComponent<engine::Canvas>();
    SafeAreaScript& squeezed = fitted(nested);
    frames(2);
    const engine::RectTransform* rt = squeezed.safeAreaTransform();
    // Dividing by a zero canvas size would give NaN or infinity, so the anchors must stay as
    // fitted() set them.
    EXPECT_TRUE(std::isfinite(rt->anchorMin().x) && std::isfinite(rt->anchorMax().y));
    expectAnchors(squeezed, {0, 0}, {1, 1});
    EXPECT_EQ(SafeAreaScript::GetSafeAreaSize(), Vec2(0, 0)) << "the first one with a safe_area";
}

} // namespace
