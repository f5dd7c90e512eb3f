// The meter screens: when the overlay shows and how often its continuation runs, how far its
// bar grows and which icons light, the meter window's rows and its video for gold (a day's
// limit, midnight, presses and answers that come twice or late), claiming, and what each
// reward window's OK does.
#include "ScreensFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/features/rvmeter/RvFreeMultiplierWindow.h"
#include "game/features/rvmeter/RvFreeSkipWindow.h"
#include "game/features/rvmeter/RvHardModeWindow.h"
#include "game/features/rvmeter/RvMeterRewardItem.h"
#include "game/features/rvmeter/RvMeterWindow.h"
#include "game/features/rvmeter/RvNoAdsWindow.h"
#include "game/features/rvmeter/RvRewardBase.h"
#include "game/features/rvmeter/RvRewardNoAds.h"
#include "game/features/rvmeter/RvSecretCollectionWindow.h"
#include "game/features/rvmeter/RvSecretPaintingWindow.h"

#include <cmath>
#include <functional>

namespace {

// Thresholds 2, 5 and 10 (a skip, a multiplier, the ad-free top) at `score`.
std::string ladder(int score, bool firstClaimed = false) {
    return "<rvmeter score=\"" + std::to_string(score) +
           "\" gold_for_ads=\"150\" ads_in_day=\"2\">"
           "<item score=\"2\" class=\"FreeSkip\" amount=\"1\" claimed=\"" +
           (firstClaimed ? "true" : "false") +
           "\" />"
           "<item score=\"5\" class=\"FreeMultiplier\" amount=\"3\" />"
           "<item score=\"10\" class=\"NoAds\" /></rvmeter>";
}

float scaleX(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root ? root->find(path) : nullptr;
    return object ? object->transform().localScale().x : NAN;
}

} // namespace

class RvMeterScreensTest : public ScreensTest {
  protected:
    // Launches the overlay with a continuation that counts its runs.
    RvMeterScript* launch() {
        return RvMeterScript::launchRvMeter([this] { ++continued; });
    }
    static engine::GameObject* bar(RvMeterScript* overlay) {
        return overlay->gameObject().find("content/progress_bar/progress_bg");
    }
    int continued = 0;
};

TEST_F(RvMeterScreensTest, OverlayShowsOnlyBelowTheTopAndRunsItsContinuationOnce) {
    // Not loaded, or already at the top: the caller goes on at once and nothing is counted.
    RvMeter::Inst().reset();
    EXPECT_EQ(launch(), nullptr);
    EXPECT_EQ(continued, 1);
    loadMeter(ladder(10));
    EXPECT_EQ(launch(), nullptr);
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(RvMeter::Inst().Score(), 10);
    EXPECT_EQ(RvMeterScript::Instance(), nullptr);

    continued = 0;
    loadMeter(ladder(3));
    RvMeterScript* overlay = launch();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(RvMeterScript::Instance(), &overlay->gameObject());
    EXPECT_EQ(RvMeter::Inst().Score(), 4);

    // A second video while the overlay is up: counted, and its reward is not held back.
    int second = 0;
    EXPECT_EQ(RvMeterScript::launchRvMeter([&] { ++second; }), nullptr);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(RvMeter::Inst().Score(), 5);
    EXPECT_EQ(RvMeterScript::Instance(), &overlay->gameObject());

    // Next does nothing before it has appeared.
    engine::Button* next = buttonAt(&overlay->gameObject(), "content/next_button");
    ASSERT_NE(next, nullptr);
    frames(60);
    EXPECT_FALSE(next->interactable());
    overlay->handleNextClicked();
    frames(60);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(overlay->Disappearing());

    frames(60); // the bar has grown, Next is up
    ASSERT_TRUE(overlay->NextEnabled());
    EXPECT_TRUE(next->interactable());
    EXPECT_TRUE(overlay->NextButton()->isInState("rv_meter_next_appear") ||
                overlay->NextButton()->isInState("button_breathe"));
    // Pressed twice, and again while it fades: the caller goes on once, after the fade.
    tap(centreOf(next->gameObject()));
    EXPECT_TRUE(overlay->Disappearing());
    EXPECT_FALSE(next->interactable());
    overlay->handleNextClicked();
    EXPECT_EQ(continued, 0);
    frames(10);
    overlay->handleNextClicked();
    frames(40);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(RvMeterScript::Instance(), nullptr);
    frames(60);
    EXPECT_EQ(continued, 1);

    // The next video shows a new overlay.
    EXPECT_NE(launch(), nullptr);
}

TEST_F(RvMeterScreensTest, AnOverlayThatCannotBeBuiltHandsTheRewardOverAtOnce) {
    engine::LogCapture log;
    loadMeter(ladder(3));
    engine::Resources::setMemory(RvMeterScript::PANEL, "<object name=\"rv_meter\"");
    engine::Template::clearCache();
    EXPECT_EQ(launch(), nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(RvMeter::Inst().Score(), 4) << "the video still counts";
    EXPECT_EQ(RvMeterScript::Instance(), nullptr);
    EXPECT_TRUE(log.contains("could not be shown"));
    // Nothing is left behind that would turn the next video away.
    frames(2);
    EXPECT_EQ(launch(), nullptr);
    EXPECT_EQ(continued, 2);
}

TEST_F(RvMeterScreensTest, BarGrowsFromThePreviousScoreAndLightsTheIconsReached) {
    struct Case {
        const char* name;
        int scoreBefore;
        bool uniform;
        float initial, target;
        std::vector<std::string> icons; // animator state per icon after the growth
        const char* info;               // empty: hidden
    };
    const Case cases[] = {
        {"reaching the first reward",
         1,
         true,
         1.0f / 6,
         1.0f / 3,
         {"show", "idle"},
         "Videos until the next reward: 3"},
        {"past the first, short of the second",
         2,
         true,
         1.0f / 3,
         1.0f / 3 + 1.0f / 9,
         {"shown", "idle"},
         "Videos until the next reward: 2"},
        {"the last step: the top has no icon",
         9,
         true,
         2.0f / 3 + 4.0f / 15,
         1.0f,
         {"shown", "shown"},
         ""},
        {"placed by score",
         4,
         false,
         0.4f,
         0.5f,
         {"shown", "show"},
         "Videos until the next reward: 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RvMeterScript::UNIFORMSCALE = c.uniform;
        loadMeter(ladder(c.scoreBefore));
        RvMeterScript* overlay = launch();
        ASSERT_NE(overlay, nullptr);
        frames(1);
        engine::GameObject* bg = bar(overlay);
        EXPECT_NEAR(scaleX(bg, "last_progress"), c.initial, 1e-5f);
        EXPECT_NEAR(scaleX(bg, "progress"), c.initial, 1e-5f);
        const std::string info = textOf(&overlay->gameObject(), "content/progress_bar/info");
        if (*c.info) {
            EXPECT_EQ(info, c.info);
        } else {
            EXPECT_FALSE(activeAt(&overlay->gameObject(), "content/progress_bar/info"));
        }

        frames(60); // 1 s: still waiting
        EXPECT_NEAR(scaleX(bg, "progress"), c.initial, 1e-5f);
        frames(75); // 2.25 s: half grown
        EXPECT_GT(scaleX(bg, "progress"), c.initial);
        EXPECT_LT(scaleX(bg, "progress"), c.target);
        frames(40);
        EXPECT_NEAR(scaleX(bg, "progress"), c.target, 1e-5f);
        EXPECT_NEAR(scaleX(bg, "last_progress"), c.initial, 1e-5f);

        ASSERT_EQ(overlay->Chests().size(), c.icons.size());
        for (size_t i = 0; i < c.icons.size(); ++i) {
            engine::Animator* chest = overlay->Chests()[i].get();
            ASSERT_NE(chest, nullptr);
            EXPECT_TRUE(chest->isInState(c.icons[i]) ||
                        (c.icons[i] == "show" && chest->isInState("shown")))
                << "icon " << i << " is in " << chest->currentStateName();
        }
        // The icons sit between the bar's ends at their rewards' places.
        engine::GameObject* left = bg->find("spot_left");
        engine::GameObject* right = bg->find("spot_right");
        const float span =
            right->transform().localPosition().x - left->transform().localPosition().x;
        const float firstAt = c.uniform ? 1.0f / 3 : 0.2f;
        EXPECT_NEAR(overlay->Chests()[0]->transform().parent()->localPosition().x -
                        left->transform().localPosition().x,
                    firstAt * span, 1e-3f);

        engine::GameObject::destroy(&overlay->gameObject());
        frames(1);
        EXPECT_EQ(RvMeterScript::Instance(), nullptr);
    }
}

TEST_F(RvMeterScreensTest, WindowShowsEachRungsStateAndAClaimGivesTheChosenRewardOnce) {
    loadMeter(ladder(5, true));
    auto window = RvMeterWindow::open(*mHost, State::Window);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RewardItems().size(), 3u);
    struct Row {
        bool odd, claim, claimed, disabled;
        const char* degree;
    };
    const Row rows[] = {
        {true, false, true, false, "2"},  // reached and claimed
        {false, true, false, false, "5"}, // reached: Claim
        {true, false, false, true, "10"}, // out of reach
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RvMeterRewardItem* item = window->RewardItems()[i].get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->OddBg()->activeSelf(), rows[i].odd);
        EXPECT_EQ(item->ClaimButton()->gameObject().activeSelf(), rows[i].claim);
        EXPECT_EQ(item->Claimed()->activeSelf(), rows[i].claimed);
        EXPECT_EQ(item->ClaimDisabled()->activeSelf(), rows[i].disabled);
        EXPECT_EQ(item->DegreeText()->text(), rows[i].degree);
        EXPECT_EQ(item->ClaimText()->text(), "Claim");
    }
    EXPECT_EQ(window->RewardItems()[1]->InfoText()->text(), "3 free multipliers");
    // The ladder climbs from the bottom.
    EXPECT_GT(window->RewardItems()[0]->transform().siblingIndex(),
              window->RewardItems()[2]->transform().siblingIndex());
    EXPECT_EQ(window->AdCounter()->text(), "5");
    EXPECT_NEAR(window->Progress()->transform().localScale().y, 2.0f / 3, 1e-5f);
    EXPECT_EQ(textOf(window->CurrentPanel(), "info_ad_limit"), "Up to 2 videos a day");
    EXPECT_EQ(textOf(window->CurrentPanel(), "video_button/gold_text"), "+150");

    // Claim on the reached rung closes the window with that reward chosen.
    frames(30);
    tap(centreOf(window->RewardItems()[1]->ClaimButton()->gameObject()));
    EXPECT_TRUE(window->Closed());
    EXPECT_EQ(closes, std::vector<bool>{true});
    ASSERT_EQ(window->Result(), RvMeterWindow::RvMeterResult::ClaimReward);
    RvRewardBase* reward = window->RvReward();
    ASSERT_EQ(reward, RvMeter::Inst().Items()[1].get());

    const int freeBefore = Game::FreeMultipliers;
    auto rewardWindow = RvMeterWindow::claim(*reward);
    ASSERT_NE(dynamic_cast<RvFreeMultiplierWindow*>(rewardWindow.get()), nullptr);
    EXPECT_EQ(Game::FreeMultipliers, freeBefore + 3);
    EXPECT_TRUE(reward->Claimed());
    EXPECT_NE(savedFile().find("class=\"FreeMultiplier\""), std::string::npos);
    EXPECT_NE(savedFile().find("claimed=\"true\" class=\"FreeMultiplier\""), std::string::npos);
    // Claimed already, or out of reach: nothing more is given.
    EXPECT_EQ(RvMeterWindow::claim(*reward), nullptr);
    EXPECT_EQ(RvMeterWindow::claim(*RvMeter::Inst().Items()[2]), nullptr);
    EXPECT_EQ(Game::FreeMultipliers, freeBefore + 3);
    EXPECT_FALSE(Game::NoAds);

    // Closing without a claim chooses nothing.
    auto again = RvMeterWindow::open(*mHost, State::Window);
    frames(30);
    again->handleCloseClick();
    EXPECT_EQ(again->Result(), RvMeterWindow::RvMeterResult::JustClosed);
    EXPECT_EQ(again->RvReward(), nullptr);
}

TEST_F(RvMeterScreensTest, GoldVideoPaysOncePerAnswerUpToTheDaysLimitAndResetsAtMidnight) {
    loadMeter(ladder(3));
    const int gold = Game::User().Gold();

    setTime(2024, 3, 10, 23, 58, 0);
    auto window = RvMeterWindow::open(*mHost, State::Window);
    engine::Button* video = window->VideoButton();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->interactable());

    // Two presses before the video covers the screen ask for one video.
    window->handleVideoClick();
    window->handleVideoClick();
    ASSERT_EQ(ads->videos.size(), 1u);
    EXPECT_EQ(ads->places[0], "RV_RvMeter");
    EXPECT_TRUE(window->VideoPending());
    EXPECT_FALSE(video->interactable());
    // The backend answers twice: paid once.
    ads->videos[0](true);
    ads->videos[0](true);
    EXPECT_EQ(Game::User().Gold(), gold + 150);
    EXPECT_EQ(RvMeter::Inst().Score(), 4);
    EXPECT_EQ(RvMeter::Inst().getAdsCounter(), 1);
    EXPECT_EQ(window->AdCounter()->text(), "4");
    EXPECT_NEAR(window->Progress()->transform().localScale().y, RvMeter::Inst().ProgressScale01(),
                1e-6f);
    EXPECT_NE(savedFile().find("ads_counter=\"1\""), std::string::npos);
    EXPECT_TRUE(video->interactable());

    // A failed video changes nothing and lets the player try again.
    window->handleVideoClick();
    ASSERT_EQ(ads->videos.size(), 2u);
    ads->videos[1](false);
    EXPECT_EQ(Game::User().Gold(), gold + 150);
    EXPECT_TRUE(video->interactable());

    // The second of the day reaches the limit, pulses the rung it reached and disables the
    // button for the rest of the window's life.
    window->handleVideoClick();
    ASSERT_EQ(ads->videos.size(), 3u);
    ads->videos[2](true);
    EXPECT_EQ(RvMeter::Inst().Score(), 5);
    EXPECT_TRUE(window->RewardItems()[1]->ClaimButton()->gameObject().activeSelf());
    EXPECT_TRUE(window->VideoDisabled());
    EXPECT_FALSE(video->interactable());
    EXPECT_TRUE(activeAt(window->CurrentPanel(), "video_button/gold_bg_dark"));
    window->handleVideoClick();
    EXPECT_EQ(ads->videos.size(), 3u);
    window->handleCloseClick();

    // Reopened the same day: disabled from the start; after midnight: open again.
    auto sameDay = RvMeterWindow::open(*mHost, State::Window);
    EXPECT_TRUE(sameDay->VideoDisabled());
    sameDay->handleCloseClick();
    setTime(2024, 3, 11, 0, 1, 0);
    auto nextDay = RvMeterWindow::open(*mHost, State::Window);
    EXPECT_FALSE(nextDay->VideoDisabled());
    EXPECT_TRUE(nextDay->VideoButton()->interactable());

    // The limit is checked again when the reward arrives: used up meanwhile, nothing is paid.
    nextDay->handleVideoClick();
    ASSERT_EQ(ads->videos.size(), 4u);
    RvMeter::Inst().incAdsCounter();
    RvMeter::Inst().incAdsCounter();
    const int before = Game::User().Gold();
    ads->videos[3](true);
    EXPECT_EQ(Game::User().Gold(), before);
    EXPECT_EQ(RvMeter::Inst().Score(), 5);
    EXPECT_TRUE(nextDay->VideoDisabled());

    // No video ready: disabled. An answer after the window closed is dropped.
    RvMeter::Inst().reset();
    loadMeter(ladder(3));
    auto late = RvMeterWindow::open(*mHost, State::Window);
    late->handleVideoClick();
    ASSERT_EQ(ads->videos.size(), 5u);
    late->handleCloseClick();
    ads->videos[4](true);
    EXPECT_EQ(Game::User().Gold(), before);
    EXPECT_EQ(RvMeter::Inst().Score(), 3);
    ads->ready = false;
    auto none = RvMeterWindow::open(*mHost, State::Window);
    EXPECT_TRUE(none->VideoDisabled());
}

TEST_F(RvMeterScreensTest, EachRewardWindowShowsItsTextAndItsOkDoesItsAction) {
    using Make = std::function<std::shared_ptr<RvRewardWindow>()>;
    struct Case {
        Make make;
        const char* body; // none: the language file's text, checked only to be there
        const char* ok;
        const char* scene; // none: OK closes the window successfully
    };
    const Case cases[] = {
        {[] { return std::make_shared<RvFreeMultiplierWindow>(1); },
         "Your next reward multiplier is free: no video needed.", "Got it!", nullptr},
        {[] { return std::make_shared<RvFreeMultiplierWindow>(3); },
         "Your next 3 reward multipliers are free: no video needed.", "Got it!", nullptr},
        {[] { return std::make_shared<RvFreeSkipWindow>(1); }, "You can skip one level for free.",
         "Got it!", nullptr},
        {[] { return std::make_shared<RvFreeSkipWindow>(2); }, "You can skip 2 levels for free.",
         "Got it!", nullptr},
        {[] { return std::make_shared<RvHardModeWindow>(); }, nullptr, "Got it!", nullptr},
        {[] { return std::make_shared<RvNoAdsWindow>(); }, nullptr, "Got it!", nullptr},
        {[] { return std::make_shared<RvSecretCollectionWindow>(); }, nullptr, "Got it!",
         "gallery"},
        {[] {
             const Config::MuseumDesc* secret = Game::SecretMuseumDesc();
             return std::make_shared<RvSecretPaintingWindow>(
                 secret ? secret->Collections().front()->picture(0) : nullptr);
         },
         nullptr, "Next", "main3d"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::shared_ptr<RvRewardWindow> window = mHost->open(c.make(), State::Window);
        ASSERT_NE(window, nullptr) << "the template builds";
        SCOPED_TRACE(window->Panel());
        engine::GameObject* panel = window->CurrentPanel();
        EXPECT_EQ(textOf(panel, "caption/text"), "Your Reward");
        const std::string body = textOf(panel, "body/text");
        EXPECT_EQ(body, window->BodyText());
        if (c.body) {
            EXPECT_EQ(body, c.body);
        }
        EXPECT_NE(body.find_first_of(".!"), std::string::npos) << "a sentence, not a key: " << body;
        EXPECT_EQ(textOf(panel, "ok_button/text"), c.ok);
        frames(30);
        tap(centreOf(*panel->find("ok_button")));
        if (c.scene) {
            engine::Scene* scene = engine::SceneManager::activeScene();
            EXPECT_EQ(scene ? scene->name() : "", c.scene);
            EXPECT_TRUE(closes.empty()) << "the window goes with the scene";
        } else {
            EXPECT_EQ(closes, std::vector<bool>{true});
            EXPECT_TRUE(window->Closed());
        }
        TearDown();
    }
}

TEST_F(RvMeterScreensTest, NoAdsTakesTheBannerAwayAtOnceAndPaysItsBonusOnce) {
    RvRewardNoAds reward;
    const int gold = Game::User().Gold();
    reward.give();
    EXPECT_TRUE(Game::NoAds);
    EXPECT_EQ(ads->bannersHidden, 1);
    EXPECT_EQ(Game::User().Gold(), gold + RvRewardNoAds::BONUS_GOLD);
    reward.give();
    EXPECT_EQ(ads->bannersHidden, 1);
    EXPECT_EQ(Game::User().Gold(), gold + RvRewardNoAds::BONUS_GOLD);

    // Without an advertising facade the gold is still paid.
    Game::NoAds = false;
    Advertisement::resetForTests();
    reward.give();
    EXPECT_EQ(Game::User().Gold(), gold + 2 * RvRewardNoAds::BONUS_GOLD);
}
