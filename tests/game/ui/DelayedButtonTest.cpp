// The delayed button: blocked for its delay (labels included), restarted by its owner, woken
// with its show animation, and safe without an animator.
#include "UiFrameworkFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ShowRaycastWithDelay.h"

using engine::GameObject;

namespace {

// Checks when a button held back by ShowRaycastWithDelay takes taps again, by tapping it on the
// canvas and watching a click counter. SetUp builds the button with its label, and a test then
// attaches the delay through delayed() and moves time on with frames(). The frame counts assume
// about 60 frames a second.
class DelayedButtonTest : public UiFrameworkTest {
  protected:
    void SetUp() override {
        UiFrameworkTest::SetUp();
        mButton = element("no_thanks", mCanvas, {270, 200}, {200, 60});
        mButton->addComponent<engine::Image>();
        mClick = mButton->addComponent<engine::Button>().onClick().subscribe([this] { ++mClicks; });
        // Centred on the button and just as large, so the tap in pressable() lands on the label as
        // well.
        GameObject* label = element("text", mButton, {100, 30}, {200, 60});
        label->addComponent<engine::Text>().setText("No, thanks");
    }
    ShowRaycastWithDelay& delayed(float seconds) {
        auto& d = mButton->addComponent<ShowRaycastWithDelay>();
        d.timeDelay = seconds;
        return d;
    }
    // Sends a real tap, so a success adds to mClicks; comparing with the count before it lets a
    // test call this repeatedly.
    bool pressable() {
        const int before = mClicks;
        tap({270, 200});
        return mClicks > before;
    }
    GameObject* mButton = nullptr;
    engine::Connection mClick;
    int mClicks = 0;
};

TEST_F(DelayedButtonTest, RestartDuringTheDelayWaitsTheFullDelayAgain) {
    ShowRaycastWithDelay& d = delayed(1.0f);
    frames(1);
    EXPECT_TRUE(d.Waiting());
    EXPECT_FALSE(pressable()) << "neither the button nor its label takes the tap";
    frames(28); // half a second in
    d.Restart();
    frames(40); // 1.2 s after the first start, 0.67 s after the restart
    EXPECT_TRUE(d.Waiting());
    EXPECT_FALSE(pressable());
    // At least 60 frames have now passed since the restart, the full second.
    frames(20);
    EXPECT_FALSE(d.Waiting());
    EXPECT_TRUE(pressable());
    EXPECT_TRUE(mButton->find("text")->getComponent<engine::Text>()->raycastTarget());
}

TEST_F(DelayedButtonTest, PlaysItsHiddenThenItsShowState) {
    // The default state is neither of the two checked below, so reaching them takes a request to
    // the animator.
    engine::Resources::setMemory("anim/no_thanks", R"(
        <controller default="idle"><state name="idle"/><state name="no_thanks_hidden_idle"/>
          <state name="no_thanks_show"/></controller>)");
    auto& anim = mButton->addComponent<engine::Animator>();
    anim.setController("anim/no_thanks");
    ShowRaycastWithDelay& d = delayed(0.5f);
    frames(1);
    EXPECT_TRUE(anim.isInState("no_thanks_hidden_idle"));
    frames(31);
    EXPECT_FALSE(d.Waiting());
    EXPECT_TRUE(anim.isInState("no_thanks_show"));
}

TEST_F(DelayedButtonTest, AButtonHiddenDuringItsDelayWaitsAgainWhenShown) {
    ShowRaycastWithDelay& d = delayed(0.5f);
    frames(10);
    mButton->setActive(false);
    // Twice the delay, so a wait that went on while hidden would be over by now.
    frames(60);
    mButton->setActive(true);
    frames(1);
    EXPECT_TRUE(d.Waiting()) << "not stuck blocked, not woken while away";
    frames(31);
    EXPECT_FALSE(d.Waiting());
    EXPECT_TRUE(pressable());
}

} // namespace
