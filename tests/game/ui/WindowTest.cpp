// Windows: closing runs the handlers before the panel fades and happens once, a closed window
// ignores its buttons and late callbacks, a fading panel takes no taps; and the demo scene's
// interface, the host's smallest user, end to end.
#include "TestWindow.h"
#include "UiFrameworkFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AppearLerp.h"
#include "game/ui/DemoUI.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIWindow.h"

#include <vector>

using engine::GameObject;

namespace {

// Takes test windows through show, hide, destroy and guard, then checks both the window and what
// is left of its panel in the scene. State is read twice: straight after a call, before the
// animation has moved on, and again after enough frames for the fade to end. Panels are held in an
// engine::Ref, which turns false once the object is destroyed, where a raw pointer would dangle.
// The demo host test at the end builds on the same base but lets DemoUI open and replace the
// windows.
class WindowTest : public UiFrameworkTest {
  protected:
    void SetUp() override {
        UiFrameworkTest::SetUp();
        useTestWindowTemplate();
    }
    // Looks the panel up in the affector's show/hide list; null means no animation is running for
    // it. The static_cast is unchecked, so it relies on that list holding an AppearLerp for a
    // window panel.
    proc::AppearLerp* animationOf(GameObject* panel) {
        return static_cast<proc::AppearLerp*>(mAffector->ShowHideObjects().getProcessable(panel));
    }
};

TEST_F(WindowTest, HideRunsTheHandlersBeforeTheFadeAndOnlyOnce) {
    auto window = std::make_shared<TestWindow>();
    window->show();
    // The reference is taken before closing because CurrentPanel() is null afterwards, while the
    // panel itself lives on until its fade ends.
    engine::Ref<GameObject> panel(window->CurrentPanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parentObject(), mCanvas);
    EXPECT_EQ(panel->find("body/text")->getComponent<engine::Text>()->text(), "hello");
    // Lets the appear animation finish. Otherwise the handler below would find that one still
    // running and report "animating" although no fade had begun.
    frames(10);

    std::vector<std::string> seen;
    // Records the moment of the call: the result flag, whether an animation is running and whether
    // the window still has its panel. The strings turn all three into one comparison.
    window->OnHide() += [&](bool ok) {
        proc::AppearLerp* running = animationOf(panel.get());
        seen.push_back(std::string(ok ? "ok" : "no") + (running ? " animating" : " still") +
                       (window->CurrentPanel() ? " with panel" : ""));
    };
    window->OnHide() += [&](bool) { seen.push_back("second"); };
    window->hide(true);
    ASSERT_EQ(seen, (std::vector<std::string>{"ok still with panel", "second"}));
    ASSERT_NE(animationOf(panel.get()), nullptr);
    EXPECT_FALSE(animationOf(panel.get())->Appear());
    // The window lets go of the panel as soon as hide() returns; from here the running animation
    // alone decides when the panel goes.
    EXPECT_EQ(window->CurrentPanel(), nullptr);

    // Neither the other flag nor the other way of closing may report again: seen stays at two
    // entries, one per handler.
    window->hide(false);
    window->destroy(false);
    EXPECT_EQ(seen.size(), 2u) << "a closed window reports its close once";
    frames(12);
    EXPECT_FALSE(panel) << "the disappear animation destroys the panel";
}

TEST_F(WindowTest, DestroyRemovesThePanelWithoutAnimationOnce) {
    auto window = std::make_shared<TestWindow>();
    window->show();
    engine::Ref<GameObject> panel(window->CurrentPanel());
    int calls = 0;
    // The weights tell the outcomes apart: one successful close gives 1, two give 2, and an
    // unsuccessful one adds 100.
    window->OnHide() += [&](bool ok) { calls += ok ? 1 : 100; };
    window->destroy(true);
    window->destroy(true);
    window->hide(true);
    EXPECT_EQ(calls, 1);
    // One frame is enough here because no fade has to play out first, unlike the twelve frames
    // after hide().
    frames(1);
    EXPECT_FALSE(panel);
}

TEST_F(WindowTest, AClosedWindowIgnoresItsButtonAndLateCallbacks) {
    auto window = std::make_shared<TestWindow>();
    window->show();
    int late = 0;
    auto callback = window->guard([&] { ++late; });
    // Fetched while the window is open. The pointer stays usable after the close because the
    // button belongs to the panel, which is still fading.
    engine::Button* ok = window->okButton();

    ok->press();
    EXPECT_EQ(window->clicks, 1);
    EXPECT_TRUE(window->Closed());
    ok->press(); // the panel is still fading out
    callback();
    EXPECT_EQ(window->clicks, 1);
    EXPECT_EQ(late, 0);

    auto other = std::make_shared<TestWindow>();
    other->show();
    auto orphan = other->guard([&] { ++late; });
    engine::Button* otherOk = other->okButton();
    // Drops the test's reference without hide(), so the panel and its button remain in the scene.
    // The guarded callback must notice that its window is gone, and the press must get by without
    // it.
    other.reset(); // the host let go without closing it
    orphan();
    otherOk->press();
    EXPECT_EQ(late, 0);
}

TEST_F(WindowTest, AHandlerMayDropTheLastReferenceToTheClosingWindow) {
    auto window = std::make_shared<TestWindow>();
    window->show();
    engine::Ref<GameObject> panel(window->CurrentPanel());
    std::vector<int> order;
    // The lambda captures the test's pointer by reference and clears it in the middle of hide().
    // The window therefore has to stay alive until hide() is through: the second handler still
    // runs and the panel still fades.
    window->OnHide() += [&](bool) {
        order.push_back(1);
        window.reset();
    };
    window->OnHide() += [&](bool) { order.push_back(2); };
    window->hide(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(window, nullptr);
    frames(12);
    EXPECT_FALSE(panel);
}

TEST_F(WindowTest, APanelFadingOutTakesNoTapsUntilItComesBack) {
    auto window = std::make_shared<TestWindow>();
    window->show();
    frames(10);
    GameObject* button = window->CurrentPanel()->find("ok_button");
    const engine::Vec2 at = centreOf(*button);
    // Proves that the point hits the button while the panel is shown, so the miss further down
    // comes from the fade and not from a wrong position.
    ASSERT_EQ(engine::EventSystem::raycastTop(at), button);

    // The way a window steps aside for one it opens on top of itself.
    window->applyAppear(false, false);
    frames(2);
    EXPECT_NE(engine::EventSystem::raycastTop(at), button);
    tap(at);
    EXPECT_EQ(window->clicks, 0);
    frames(10);
    // With these arguments the panel ends up inactive instead of destroyed, which is what allows
    // the same window to bring it back below.
    EXPECT_FALSE(window->CurrentPanel()->activeSelf());

    window->applyAppear(true, false);
    frames(10);
    tap(at);
    EXPECT_EQ(window->clicks, 1);
}

TEST_F(WindowTest, WithoutACameraPanelsAppearAndStayWithoutAnimation) {
    GameObject::destroy(mCamera);
    frames(1);
    auto window = std::make_shared<TestWindow>();
    window->show();
    GameObject* panel = window->CurrentPanel();
    // Null means that no animation was started. The panel must then keep full opacity and scale
    // instead of being left at an animation's starting values.
    EXPECT_EQ(window->applyAppear(false, true), nullptr);
    EXPECT_FLOAT_EQ(panel->getComponent<engine::Image>()->color().a, 1.0f);
    EXPECT_EQ(panel->transform().localScale(), engine::Vec3(1, 1, 1));
    engine::Ref<GameObject> ref(panel);
    window->hide(true);
    frames(2);
    EXPECT_TRUE(ref) << "nothing fades it out, so nothing destroys it";
}

TEST_F(WindowTest, MissingTemplateOrCanvasIsLoggedAndLeavesNoPanel) {
    engine::LogCapture log;
    // Two separate causes: this window has a canvas but no template, the later one has a template
    // but no canvas. Both end with a null CurrentPanel().
    auto window = std::make_shared<TestWindow>("ui/no_such_window");
    window->show();
    EXPECT_EQ(window->CurrentPanel(), nullptr);
    GameObject::destroy(mCanvas);
    frames(1);
    auto other = std::make_shared<TestWindow>();
    other->show();
    EXPECT_EQ(other->CurrentPanel(), nullptr);
    EXPECT_TRUE(log.contains("no object named canvas"));
    window->hide(true); // with no panel at all
}

// Puts the host on the canvas and runs one frame before the test body, which expects Fader() to be
// ready.
class DemoHostTest : public UiFrameworkTest {
  protected:
    void SetUp() override {
        UiFrameworkTest::SetUp();
        mHost = &mCanvas->addComponent<DemoUI>();
        frames(1);
    }
    DemoUI* mHost = nullptr;
};

TEST_F(DemoHostTest, AReplacedWindowsCloseNoticeCannotLiftTheNewBackdrop) {
    UIFaderScript* fader = mHost->Fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->gameObject().name(), "ui_fader");

    mHost->openWindow();
    UIWindow* first = mHost->CurrentWindow();
    ASSERT_NE(first, nullptr);
    engine::Ref<GameObject> firstPanel(first->CurrentPanel());
    EXPECT_EQ(fader->State(), UIFaderScript::FaderState::Showing);
    // Later children are drawn above earlier ones, so the panel has to be the last child to cover
    // the backdrop.
    EXPECT_EQ(mCanvas->transform().child(mCanvas->transform().childCount() - 1),
              &firstPanel->transform())
        << "the panel lies above the backdrop";

    // Opening again replaces the first window, whose close notice reaches the host too. Taken for
    // the current window's, it would reset the state and hide the backdrop under the new panel.
    mHost->openWindow();
    UIWindow* second = mHost->CurrentWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->CurrentPanel(), firstPanel.get());
    EXPECT_EQ(mHost->CurrentState(), DemoUI::State::DemoWindow);
    EXPECT_EQ(fader->State(), UIFaderScript::FaderState::Showing)
        << "the old window's close notice came from a window no longer current";
    // The new panel fades in while the old one fades out.
    const auto* fadingOut = static_cast<proc::AppearLerp*>(
        mAffector->ShowHideObjects().getProcessable(firstPanel.get()));
    const auto* fadingIn = static_cast<proc::AppearLerp*>(
        mAffector->ShowHideObjects().getProcessable(second->CurrentPanel()));
    ASSERT_TRUE(fadingOut && fadingIn);
    EXPECT_FALSE(fadingOut->Appear());
    EXPECT_TRUE(fadingIn->Appear());

    frames(20);
    EXPECT_FALSE(firstPanel);
    // This close comes from the current window, so now the notice counts: the host forgets the
    // window, returns to None and lets the backdrop fade.
    second->CurrentPanel()->find("ok_button")->getComponent<engine::Button>()->press();
    EXPECT_EQ(mHost->CurrentWindow(), nullptr);
    EXPECT_EQ(mHost->CurrentState(), DemoUI::State::None);
    EXPECT_TRUE(mHost->LastClosedSuccessfully());
    EXPECT_EQ(fader->State(), UIFaderScript::FaderState::Hiding);
}

} // namespace
