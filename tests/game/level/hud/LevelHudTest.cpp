// The level HUD on the headless engine with its real templates: the progress bar's steps and
// fill, the pulse of icons, and the reward window counting gold and multiplying it.
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/features/missions/DailyMissionWindow.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/ProgressBar.h"
#include "game/level/hud/PulseScript.h"
#include "game/level/hud/RewardWindow.h"
#include "game/ui/UIFaderScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Plays real levels through the fixture and drives the HUD by calling its handlers directly, then
// steps frames and reads the result from the widgets. The helpers fetch the bar, the reward window
// and its texts from the current HUD at each call, because the level and its windows come and go
// during a test. Rewards are followed to the end of the level, where the gold the user holds is
// compared with what the window counted. A test that needs several levels calls SetUp() and
// TearDown() itself for each.
class LevelHudTest : public GameScriptFixture {
  protected:
    // Call it only once a level has started. The check is EXPECT_NE because a fatal gtest
    // assertion is allowed only in functions that return void.
    ProgressBar& bar() {
        ProgressBar* pb = hud() ? hud()->ProgressBar() : nullptr;
        EXPECT_NE(pb, nullptr);
        return *pb;
    }
    // Null unless the reward window is the one open, also when the level and its HUD have gone.
    RewardWindow* rewardWindow() const {
        return hud() && hud()->State() == GameUI::WindowState::Reward
                   ? dynamic_cast<RewardWindow*>(hud()->CurrentWindow())
                   : nullptr;
    }
    // Finds a text by its path below the window's panel, such as "collect_double_button/text".
    // Gives null if the window, the object or its text component is not there.
    engine::Text* windowText(const char* path) const {
        engine::GameObject* panel = rewardWindow() ? rewardWindow()->CurrentPanel() : nullptr;
        engine::GameObject* object = panel ? panel->find(path) : nullptr;
        return object ? object->getComponent<engine::Text>() : nullptr;
    }
};

TEST_F(LevelHudTest, ProgressBarHasAMarkPerStepAndFillsEachBossStepShortOfItsEnd) {
    startLevel();
    ProgressBar& pb = bar();
    // Marks waiting to be destroyed are left out: SetBossSteps() is followed by a count with no
    // frame between, when replaced marks may still be in the list.
    auto markXs = [&pb] {
        std::vector<float> xs;
        for (const auto& mark : pb.stepMarks())
            if (mark && !mark->destroyPending())
                xs.push_back(mark->rectTransform()->anchoredPosition().x);
        return xs;
    };
    ASSERT_EQ(markXs().size(), 1u);
    EXPECT_NEAR(markXs()[0], 277.43f, 1e-3f);

    pb.SetBossSteps(4);
    const std::vector<float> xs = markXs();
    ASSERT_EQ(xs.size(), 4u);
    // Four equal steps of 138.715 on a bar from -277.43 to 277.43. Each mark stands at the end of
    // its step, so the last is where the single mark was.
    const float expected[] = {-138.715f, 0.0f, 138.715f, 277.43f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-3f);

    // Step 2 of 4 starts at 0.55 of the bar and ends at 0.7125.
    pb.OnNextBossStep(2);
    // 0.6 s lets a glide finish. Both fills checked here lie between 0.5 and 0.75 of the bar, so
    // even a full step stops short of its mark at 0.75.
    stepSeconds(0.6f);
    EXPECT_NEAR(pb.fill(), 0.55f, 1e-4f);
    pb.setProgress(1.0f);
    stepSeconds(0.6f);
    EXPECT_NEAR(pb.fill(), 0.7125f, 1e-4f);

    // A second value 0.1 s into a glide glides on from where the first had got to.
    pb.SetBossSteps(1);
    // Brings the bar to rest at 0, so that the glide begun next has a known start and is caught
    // partway.
    pb.setProgress(0.0f);
    stepSeconds(0.6f);
    pb.setProgress(1.0f);
    step(6);
    const float reached = pb.Progress();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);
    pb.setProgress(0.5f);
    EXPECT_FLOAT_EQ(pb.ProgressFrom(), reached);

    // An inactive bar does not swell.
    pb.gameObject().setActive(false);
    pb.launchCompleteCoroutine();
    EXPECT_FALSE(pb.IsCompleteCoroutine());
}

TEST_F(LevelHudTest, PulseLateInARunningPulseContinuesFromTheMirroredPoint) {
    startLevel();
    PulseScript* pulse = hud()->GoldBarPulse();
    ASSERT_NE(pulse, nullptr);
    // At speed 1 Progress grows by 1 per second, so the seconds stepped below can be read as
    // progress.
    pulse->PulseSpeed = 1.0f;
    pulse->pulse();
    stepSeconds(0.3f);
    const float early = pulse->Progress;
    pulse->pulse();
    // At about 0.3 the pulse is still early, and a second call leaves it alone.
    EXPECT_FLOAT_EQ(pulse->Progress, early);
    stepSeconds(0.5f);
    ASSERT_GT(pulse->Progress, 0.75f);
    const float late = pulse->Progress;
    pulse->pulse();
    // The new pulse takes its first step at once.
    EXPECT_GE(pulse->Progress, 1.0f - late - 1e-5f);
    // At about 0.8 the call restarts the pulse at 1 - 0.8 = 0.2. One frame's progress is allowed
    // on top for the step taken at once.
    EXPECT_LE(pulse->Progress, 1.0f - late + DT + 1e-5f);
    // About 0.8 s of the new pulse is left, so 1.5 s ends it; Progress returns to 0 and the icon
    // to its first size.
    stepSeconds(1.5f);
    EXPECT_FLOAT_EQ(pulse->Progress, 0.0f);
    EXPECT_NEAR(pulse->transform().localScale().x, pulse->InitScale, 1e-5f);
}

TEST_F(LevelHudTest, RewardIsCountedDownInTensUpTo500AndInFiftiesAbove) {
    // firstShown holds the first texts after the count begins, and steps is how many different
    // texts appear down to "0".
    struct Case {
        int reward;
        std::vector<std::string> firstShown;
        size_t steps;
    };
    const Case cases[] = {
        {500, {"490", "480", "470"}, 50},
        {501, {"451", "401", "351"}, 11},
        {0, {}, 0},
        // The largest reward counts up in as many steps as a modest one, and pays in full.
        {2147483647, {"2126.0M", "2104.5M"}, GameUI::MAX_COIN_STEPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // Each case needs a new level and a user without gold, since the payout is compared with
        // this reward alone and not with a running sum.
        SetUp();
        startLevel();
        hud()->onRewardReady(c.reward);
        ASSERT_NE(rewardWindow(), nullptr);
        engine::Text* value = windowText("value");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), std::to_string(c.reward));
        rewardWindow()->handleCollectClick();
        std::vector<std::string> shown;
        ASSERT_TRUE(stepUntil([&] {
            // The window's state is tested before value is read, because the text belongs to the
            // window and must not be touched after it closes. Equal texts in a row count once.
            if (hud() && hud()->State() == GameUI::WindowState::Reward && value &&
                (shown.empty() || shown.back() != value->text()))
                shown.push_back(value->text());
            return level() == nullptr;
        }));
        // The first entry is the amount before the first coin left.
        if (!shown.empty() && shown.front() == std::to_string(c.reward))
            shown.erase(shown.begin());
        EXPECT_EQ(shown.size(), c.steps);
        for (size_t i = 0; i < c.firstShown.size() && i < shown.size(); ++i)
            EXPECT_EQ(shown[i], c.firstShown[i]);
        if (c.steps > 0) {
            EXPECT_EQ(shown.back(), "0");
            // Ten steps of 50 leave 501 - 500 = 1, so the eleventh takes just that 1 and the count
            // never goes below zero.
            if (c.reward == 501) {
                EXPECT_EQ(shown[shown.size() - 2], "1");
            }
        }
        EXPECT_EQ(Game::User().Gold(), c.reward);
        TearDown();
    }
}

TEST_F(LevelHudTest, FreeMultiplierPaysTheBossFiveFoldWithoutAVideo) {
    for (int i = 0; i < 20; ++i)
        Game::User().incTotalProgress();
    selectPicture(2);
    Game::User().MainMuseum().setLevelStarted("first", 2, true);
    Game::FreeMultipliers = 2;
    startLevel();
    hud()->onRewardReady(150);
    RewardWindow* window = rewardWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->CurrentPanel(), nullptr);
    engine::GameObject* cross = window->CurrentPanel()->find("collect_double_button/ads_cross");
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->activeSelf());
    engine::Text* claim = windowText("collect_double_button/text");
    ASSERT_NE(claim, nullptr);
    // Looks for the digit alone, so the wording around the factor can change.
    EXPECT_NE(claim->text().find('5'), std::string::npos) << claim->text();

    window->handleCollectDoubleClick();
    // The second click must do nothing: one free multiplier is spent, 2 to 1, and the reward is
    // multiplied once, 150 * 5 = 750.
    window->handleCollectDoubleClick();
    EXPECT_EQ(Game::FreeMultipliers, 1);
    ASSERT_TRUE(stepUntil([this] { return level() == nullptr; }));
    EXPECT_EQ(Game::User().Gold(), 750);
}

TEST_F(LevelHudTest, DailyMissionsOpenOverTheLevelWithoutTheBackdrop) {
    startLevel();
    // Noted before the window opens, so the later check holds whatever state the fader is in
    // during play.
    const auto fader = hud()->FaderScript()->State();
    hud()->showDailyMission();
    EXPECT_EQ(hud()->State(), GameUI::WindowState::DailyMission);
    auto* window = dynamic_cast<DailyMissionWindow*>(hud()->CurrentWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->CurrentPanel(), nullptr);
    EXPECT_EQ(hud()->FaderScript()->State(), fader);
    window->handleCloseClick();
    // No frame is stepped in between: closing frees the HUD's state at once.
    EXPECT_EQ(hud()->State(), GameUI::WindowState::None);
}
