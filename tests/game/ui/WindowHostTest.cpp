// The window host: a replaced window's close notice, however late, reaches nobody; only the
// current window's close is routed, with the state it was opened in; the backdrop lies below the
// panel, stays up from one window to the next and comes down when the last one closes; a window
// without a panel never becomes current; a window that outlives its host tells nobody.
#include "TestWindow.h"
#include "UiFrameworkFixture.h"

#include "engine/core/Transform.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/WindowHost.h"

#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using Fader = UIFaderScript::FaderState;

namespace {

// None is the state the host reports without a window. The numbers matter too: onClosed writes
// them, so First appears as 1 and Second as 2.
enum class State { None, First, Second, Third };

// Windows are opened through mHost and closed by their button or by hide(). Each notice that gets
// through lands in onClosed, which logs it in heard, so an empty list proves that the controller
// was not told.
class WindowHostTest : public UiFrameworkTest {
  protected:
    // The window template is registered after the base set-up, which resets the shared state. The
    // fader is created before any window opens, and its cover has to be gone, or the backdrop
    // checks would see the opening fade instead.
    void SetUp() override {
        UiFrameworkTest::SetUp();
        useTestWindowTemplate();
        mHost = std::make_unique<WindowHost<State>>(
            [this](State closed, bool ok) { onClosed(closed, ok); });
        ASSERT_NE(mHost->createFader(mCanvas), nullptr);
        frames(90); // the scene's opening cover fades out
        ASSERT_EQ(fader()->State(), Fader::Hidden);
    }

    // Reads the host from inside the handler, so the text shows what a controller would find
    // there. "2 ok in None" means that Second closed successfully and that the host had already
    // let go of both window and state; " with window" would appear if it had not.
    void onClosed(State closed, bool ok) {
        heard.push_back(std::to_string(static_cast<int>(closed)) + (ok ? " ok" : " no") +
                        (mHost->CurrentWindow() ? " with window" : "") +
                        (mHost->State() == State::None ? " in None" : ""));
        // The action is taken out of next before it runs, so a close that it sets off cannot run
        // it twice, and it may set a new one.
        if (next)
            std::exchange(next, nullptr)();
    }

    UIFaderScript* fader() const { return mHost->Fader(); }
    // Hiding counts as down even while the image is still visible.
    bool backdropUp() const {
        return fader()->State() == Fader::Showing || fader()->State() == Fader::Shown;
    }
    // Later siblings are drawn over earlier ones, so a lower index means further back. Gives -1
    // for an object that is not a direct child of the canvas.
    int siblingIndex(GameObject* object) const {
        const engine::Transform& canvas = mCanvas->transform();
        for (int i = 0; i < static_cast<int>(canvas.childCount()); ++i)
            if (canvas.child(i) == &object->transform())
                return i;
        return -1;
    }

    std::unique_ptr<WindowHost<State>> mHost;
    std::vector<std::string> heard;
    std::function<void()> next; // what the controller does on the next close
};

TEST_F(WindowHostTest, AReplacedWindowsCloseNoticeIsIgnoredEvenWhenItComesLate) {
    auto first = mHost->open(std::make_shared<TestWindow>(), State::First);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mHost->CurrentWindow(), first.get());
    EXPECT_TRUE(backdropUp());
    EXPECT_LT(siblingIndex(&fader()->gameObject()), siblingIndex(first->CurrentPanel()))
        << "the backdrop lies below the panel";
    frames(30);
    ASSERT_EQ(fader()->State(), Fader::Shown);

    // The Ref turns false once the object is destroyed, so the test can tell when the old panel
    // has faded out and gone.
    engine::Ref<GameObject> firstPanel(first->CurrentPanel());
    auto second = mHost->open(std::make_shared<TestWindow>(), State::Second);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->Closed());
    EXPECT_EQ(mHost->CurrentWindow(), second.get());
    EXPECT_EQ(mHost->State(), State::Second);
    EXPECT_TRUE(heard.empty()) << "the controller is not told of a replaced window";
    // A backdrop that was lowered and raised again would read Showing here, not Shown.
    EXPECT_EQ(fader()->State(), Fader::Shown) << "the backdrop stays up, without a dip";
    EXPECT_LT(siblingIndex(&fader()->gameObject()), siblingIndex(second->CurrentPanel()));
    EXPECT_LT(siblingIndex(firstPanel.get()), siblingIndex(&fader()->gameObject()))
        << "the old panel fades out behind the backdrop";

    // The replaced window's notice once more, after it has faded out.
    frames(20);
    EXPECT_FALSE(firstPanel);
    // Calls the old window's stored notice by hand. The local first keeps that window alive after
    // its panel is gone.
    first->OnHide()(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(mHost->CurrentWindow(), second.get());
    EXPECT_EQ(mHost->State(), State::Second);
    EXPECT_EQ(fader()->State(), Fader::Shown);

    second->okButton()->press();
    EXPECT_EQ(heard, (std::vector<std::string>{"2 ok in None"}));
    EXPECT_EQ(mHost->CurrentWindow(), nullptr);
    EXPECT_EQ(fader()->State(), Fader::Hiding);
}

TEST_F(WindowHostTest, TheControllerMayOpenTheNextWindowFromItsCloseHandler) {
    auto first = mHost->open(std::make_shared<TestWindow>(), State::First);
    frames(30);
    std::shared_ptr<TestWindow> second;
    // The handler runs inside hide(), so open() is entered again while the first close is still
    // being handled. The backdrop may be lowered only if no window is current afterwards.
    next = [&] { second = mHost->open(std::make_shared<TestWindow>(), State::Second); };
    first->hide(false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"1 no in None"}));
    EXPECT_EQ(mHost->CurrentWindow(), second.get());
    EXPECT_EQ(mHost->State(), State::Second);
    EXPECT_EQ(fader()->State(), Fader::Shown) << "one backdrop from the first window to the next";

    // A close handler that takes the fader for a full cover keeps it.
    next = [&] { mHost->showFader(2.0f, 0.0f, 1.0f, true); };
    second->hide(true);
    EXPECT_EQ(heard.back(), "2 ok in None");
    EXPECT_EQ(fader()->State(), Fader::Showing);
    EXPECT_FLOAT_EQ(fader()->MaxAlpha(), 1.0f);
}

TEST_F(WindowHostTest, TheHandlerMayReadWhatTheClosingWindowLeavesBehind) {
    // The way the gallery reads a window's choice (a locked collection, a claimed reward).
    std::vector<int> clicksSeen;
    // A host of its own, because the fixture's handler does not take the window. It has no fader,
    // so opening and closing must work without one.
    WindowHost<State> host([&](State closed, UIWindow& window, bool ok) {
        EXPECT_EQ(closed, State::Second);
        EXPECT_TRUE(ok);
        clicksSeen.push_back(dynamic_cast<TestWindow&>(window).clicks);
    });
    auto window = host.open(std::make_shared<TestWindow>(), State::Second);
    // The button is fetched while the pointer is still held. Pressing it counts the click before
    // hide() runs, so the handler reads 1, and the host has to keep the window alive until the
    // handler returns.
    engine::Button* ok = window->okButton();
    window.reset(); // only the host holds it now
    ok->press();
    EXPECT_EQ(clicksSeen, (std::vector<int>{1}));
    EXPECT_EQ(host.CurrentWindow(), nullptr);
}

TEST_F(WindowHostTest, AWindowWithoutABackdropReplacingAModalOneLiftsIt) {
    mHost->open(std::make_shared<TestWindow>(), State::First);
    frames(30);
    auto plain =
        mHost->open(std::make_shared<TestWindow>(), State::Second, WindowHostBase::Backdrop::None);
    ASSERT_NE(plain, nullptr);
    // Replacing a window normally keeps the fader up; asking for no backdrop makes the host lower
    // it at once, though a window is current.
    EXPECT_EQ(fader()->State(), Fader::Hiding);
    frames(30);
    EXPECT_EQ(fader()->State(), Fader::Hidden);
    plain->hide(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"2 ok in None"}));
    EXPECT_EQ(fader()->State(), Fader::Hidden) << "nothing to lift, nothing raised";
}

TEST_F(WindowHostTest, AWindowWithoutAPanelNeverBecomesCurrent) {
    engine::LogCapture log;
    auto first = mHost->open(std::make_shared<TestWindow>(), State::First);
    // With no template under this path, createPanel fails and TestWindow::show returns early,
    // leaving no panel for the host to find.
    auto broken = mHost->open(std::make_shared<TestWindow>("ui/no_such_window"), State::Second);
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(first->Closed()) << "the old window made room before the new one failed";
    EXPECT_EQ(mHost->CurrentWindow(), nullptr);
    EXPECT_EQ(mHost->State(), State::None);
    EXPECT_EQ(fader()->State(), Fader::Hiding) << "nothing is left to hold the scene up";
    EXPECT_TRUE(log.contains("built no panel"));
    // Neither window is reported: the first was replaced, and the second never became current.
    EXPECT_TRUE(heard.empty());

    // The next window opens as usual.
    auto third = mHost->open(std::make_shared<TestWindow>(), State::Third);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(mHost->State(), State::Third);
}

TEST_F(WindowHostTest, AWindowThatOutlivesItsHostOrIsForgottenTellsNobody) {
    auto window = mHost->open(std::make_shared<TestWindow>(), State::First);
    // This is the host's own reset, which forgets the window but keeps the host usable, as the
    // next open shows.
    mHost->reset();
    EXPECT_EQ(mHost->CurrentWindow(), nullptr);
    EXPECT_EQ(mHost->State(), State::None);
    window->hide(true);
    EXPECT_TRUE(heard.empty());

    auto orphan = mHost->open(std::make_shared<TestWindow>(), State::Second);
    // This is the smart pointer's reset, which destroys the host. The orphan's button must still
    // close the window without reaching the host, and fader() cannot be used any more because it
    // goes through mHost.
    mHost.reset();
    orphan->okButton()->press();
    EXPECT_TRUE(orphan->Closed());
    EXPECT_TRUE(heard.empty());
}

} // namespace
