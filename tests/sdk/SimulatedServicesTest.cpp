// The other simulated services: analytics journal and user properties, remote configuration,
// cross-promotion square, mediation timing, privacy form and the review flow.
#include "SdkFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "sdk/analytics/SimulatedEventAnalytics.h"
#include "sdk/core/AnalyticsJournal.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/mediation/SimulatedAdMediation.h"
#include "sdk/publisher/SimulatedCrossPromotion.h"
#include "sdk/publisher/SimulatedLevelAnalytics.h"
#include "sdk/publisher/SimulatedPrivacyForm.h"
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"
#include "sdk/review/SimulatedInAppReview.h"

using namespace sdk;

namespace {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}
} // namespace

TEST_F(SdkTest, AnalyticsRecordsAreJsonLinesAppendedAndEchoed) {
    // The old text has no newline at its end. If the first new record were simply appended, the
    // two would share a line and only two lines would be found below instead of three.
    putFile("analytics.jsonl", "{\"old\":1}"); // a torn last line from an earlier run
    engine::LogCapture log;
    SimulatedEventAnalytics events;
    events.initialize("0123456789abcdef0123456789abcdef");
    events.logEvent("ad_complete", {{"place", "RV \"Skip\"\n"}, {"os", "Linux"}});
    // A second service writes to the same journal; the "service" field tells their records apart.
    SimulatedLevelAnalytics levels;
    levels.progressionComplete("7", 12.0f, {{"museum", "main"}});
    const auto written = lines(file("analytics.jsonl"));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "{\"old\":1}");
    // The time is the fixture's fixed noon of 15 January 2024, counted in seconds since 1970 as if
    // it were UTC. The quotes and the newline inside the value are escaped, which keeps the record
    // on a single line.
    EXPECT_EQ(written[1], "{\"time\":1705320000,\"service\":\"events\",\"event\":\"ad_complete\","
                          "\"properties\":{\"place\":\"RV \\\"Skip\\\"\\n\",\"os\":\"Linux\"}}");
    EXPECT_EQ(
        written[2],
        "{\"time\":1705320000,\"service\":\"publisher\",\"event\":"
        "\"progression_complete\",\"level\":\"7\",\"score\":12,\"data\":{\"museum\":\"main\"}}");
    EXPECT_TRUE(log.contains(std::string("analytics.jsonl: ") + written[2]));
    // The log may say that a key was set but must not show the key.
    EXPECT_TRUE(log.contains("API key set"));
    EXPECT_FALSE(log.contains("0123456789abcdef0123456789abcdef"));
}

TEST_F(SdkTest, EventsBeforeInitializationAreDroppedAndTheJournalIsCapped) {
    SimulatedEventAnalytics events;
    engine::LogCapture log;
    events.logEvent("early", {});
    EXPECT_TRUE(log.contains("before initialization"));
    EXPECT_EQ(file("analytics.jsonl"), "");
    events.initialize("0123456789abcdef0123456789abcdef");
    // Each record holds 600 KiB. One fits under the cap but two do not, so the older record has to
    // give way and the newest is kept.
    const std::string big(600 * 1024, 'x');
    events.logEvent("one", {{"blob", big}});
    events.logEvent("two", {{"blob", big}});
    const std::string text = file("analytics.jsonl");
    EXPECT_LE(text.size(), AnalyticsJournal::MAX_BYTES);
    EXPECT_EQ(text.find("\"one\""), std::string::npos);
    EXPECT_NE(text.find("\"two\""), std::string::npos);
}

TEST_F(SdkTest, UserPropertiesAreSetOnceAcrossRuns) {
    {
        SimulatedEventAnalytics run;
        run.setUserPropertyOnce("agressiveads", "on");
        // The first value wins, even against a later call in the same run.
        run.setUserPropertyOnce("agressiveads", "off");
        EXPECT_EQ(run.userProperty("agressiveads"), "on");
    }
    SimulatedEventAnalytics nextRun;
    // This object has set nothing itself, so "on" can only have come from the stored file, and it
    // still blocks the new value.
    nextRun.setUserPropertyOnce("agressiveads", "off");
    EXPECT_EQ(nextRun.userProperty("agressiveads"), "on");
    putFile("analytics_user.xml", "<user_properties><property"); // damaged: starts empty
    SimulatedEventAnalytics damaged;
    // A damaged file counts as no properties at all: the earlier "on" is not recovered and
    // construction does not fail.
    EXPECT_EQ(damaged.userProperty("agressiveads"), std::nullopt);
}

TEST_F(SdkTest, RemoteConfigIsReadFromItsFileAndReadyAfterTheDelay) {
    // Values may be element text or an attribute, and an entry without a key is skipped. Text is
    // kept exactly, so the second "abtest" keeps its capitals and its trailing space.
    putFile("remote_config.xml", R"(<remote_config abtest_id="exp-7" variant_id="v-2">
  <value key="abtest">true</value>
  <value key="inter_timer" value="45" />
  <value>no key</value>
  <value key="abtest">TRUE </value>
</remote_config>)");
    SimulatedRemoteConfig remote(ServiceSettings::RemoteConfig{250});
    EXPECT_FALSE(remote.isReady());
    EXPECT_EQ(remote.getString("inter_timer", "30"), "30"); // defaults until ready
    // Three frames make 0.3 seconds, just past the 250 ms delay.
    frames(3);
    ASSERT_TRUE(remote.isReady());
    EXPECT_EQ(remote.getString("abtest", "false"), "TRUE "); // the last value of a key wins
    EXPECT_EQ(remote.getString("inter_timer", "30"), "45");
    EXPECT_EQ(remote.getString("forced_group", ""), "");
    EXPECT_EQ(remote.abTestId(), "exp-7");
    EXPECT_EQ(remote.variantId(), "v-2");
    EXPECT_EQ(remote.configText(), "{\"abtest\":\"TRUE \",\"inter_timer\":\"45\"}");

    putFile("remote_config.xml", "<remote_config><value key=");
    engine::LogCapture log;
    // With no delay the object is ready straight after construction, without a frame. A damaged
    // file does not hold up readiness; it only means that callers get their own defaults.
    SimulatedRemoteConfig damaged(ServiceSettings::RemoteConfig{0});
    EXPECT_TRUE(damaged.isReady());
    EXPECT_EQ(damaged.getString("abtest", "false"), "false");
    EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(SdkTest, CrossPromoSquareNeedsARequestAndIsUsedUpByAShow) {
    ServiceSettings::CrossPromo settings;
    settings.fetchMs = 200;
    SimulatedCrossPromotion promo(settings);
    const engine::Rect rect(40, 100, 200, 200);
    // Nothing has been requested yet, so the call shows nothing and is not remembered for later.
    promo.showSquare(rect);
    EXPECT_FALSE(promo.squareShown());
    promo.requestSquare();
    promo.showSquare(rect); // still fetching
    EXPECT_FALSE(promo.squareShown());
    // The fetch takes 200 ms and three frames make 0.3 seconds, so the square has arrived.
    frames(3);
    promo.showSquare(rect);
    ASSERT_TRUE(promo.squareShown());
    engine::GameObject* square = overlay(SimulatedCrossPromotion::SQUARE_NAME);
    ASSERT_NE(square, nullptr);
    engine::Vec3 corners[4];
    square->rectTransform()->worldCorners(corners);
    EXPECT_NEAR(corners[0].x, 40.0f, 0.01f); // the canvas maps 1:1 on a 540x960 screen
    EXPECT_NEAR(corners[0].y, 100.0f, 0.01f);
    // Corner 2 lies diagonally opposite corner 0, so its x is the left edge of 40 plus the width
    // of 200.
    EXPECT_NEAR(corners[2].x, 240.0f, 0.01f);
    promo.hideSquare();
    EXPECT_FALSE(promo.squareShown());
    promo.showSquare(rect);
    EXPECT_FALSE(promo.squareShown()); // a new request is needed
}

TEST_F(SdkTest, StartUpPromotionFillsEveryThirdLaunchCountedAcrossLaunches) {
    // The lambda plays one whole launch and returns whether the promotion appeared. A dialog that
    // did appear is closed again, so that it cannot be mistaken for one from the next launch.
    auto launch = []() -> bool {
        // Each launch makes the stand-in afresh; only the data folder remembers.
        SimulatedCrossPromotion promo(ServiceSettings::CrossPromo{});
        promo.showInterstitial();
        DialogOverlayScript* dialog =
            DialogOverlayScript::find(SimulatedCrossPromotion::INTERSTITIAL_NAME);
        const bool shown = dialog != nullptr;
        if (dialog) {
            // The last button closes it (the round cross); no internal name is on it.
            EXPECT_GE(dialog->buttonCount(), 1);
            dialog->button(dialog->buttonCount() - 1)->press();
            EXPECT_TRUE(dialog->closed());
        }
        // A frame lets the engine clear away the closed dialog before the next launch searches by
        // name.
        frames(1);
        return shown;
    };
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(launch());
    // The default fill is every third attempt, and the attempt number is the stored launch count,
    // so launches 3 and 6 show the promotion.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));

    // A damaged count starts again rather than failing the launch.
    engine::LogCapture log;
    putFile(SimulatedCrossPromotion::LAUNCHES_FILE, "<cross_promo launches=\"x");
    // The count restarts at 1, which is not a third launch, so nothing is shown. The file is then
    // rewritten with that 1, and the next launch reads a sound count.
    EXPECT_FALSE(launch());
    EXPECT_TRUE(log.contains("launch count unreadable"));
    EXPECT_NE(file(SimulatedCrossPromotion::LAUNCHES_FILE).find("launches=\"1\""),
              std::string::npos);
}

TEST_F(SdkTest, MediationInitializesAfterItsDelayAndLoadsTheRewardedUnit) {
    ServiceSettings::Mediation settings;
    settings.rewardedAdUnit = "00112233445566aa";
    settings.initializedAfterMs = 300;
    settings.rewardedReadyAfterMs = 500;
    SimulatedAdMediation mediation(settings);
    std::vector<std::string> heard;
    auto early =
        mediation.subscribeInitialized([&](const std::string&) { heard.push_back("early"); });
    mediation.loadRewardedAd(settings.rewardedAdUnit); // before initialization: ignored
    // Two frames make 0.2 seconds, short of the 300 ms delay; the two after them bring it to 0.4.
    frames(2);
    EXPECT_TRUE(heard.empty());
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"early"}));
    auto late =
        mediation.subscribeInitialized([&](const std::string&) { heard.push_back("late"); });
    // A subscriber that arrives after initialization still hears of it, in the next frame, so
    // callers need not care about the order.
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late"}));
    frames(5);
    EXPECT_EQ(heard.size(), 2u); // told once each

    // More than the 500 ms loading time has passed since initialization, so this also proves that
    // the early load request was dropped rather than queued.
    EXPECT_FALSE(mediation.isRewardedAdReady(settings.rewardedAdUnit));
    mediation.loadRewardedAd("ffffffffffffffff");
    mediation.loadRewardedAd(settings.rewardedAdUnit);
    // Loading counts from the request: 0.4 seconds are too few for the 500 ms, and two more frames
    // make 0.6. The unit that is not in the settings never becomes ready.
    frames(4);
    EXPECT_FALSE(mediation.isRewardedAdReady(settings.rewardedAdUnit));
    frames(2);
    EXPECT_TRUE(mediation.isRewardedAdReady(settings.rewardedAdUnit));
    EXPECT_FALSE(mediation.isRewardedAdReady("ffffffffffffffff"));
}

TEST_F(SdkTest, PrivacyFormShowsThePolicyOnce) {
    SimulatedPrivacyForm form(ServiceSettings::Privacy{false, "Our policy."});
    EXPECT_FALSE(form.countryHasPolicy());
    form.showPrivacyForm();
    // A second request while the form is open must not stack another dialog on top, which the
    // count by name below confirms.
    form.showPrivacyForm();
    DialogOverlayScript* dialog = DialogOverlayScript::find(SimulatedPrivacyForm::OBJECT_NAME);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->desc().body, "Our policy.");
    int forms = 0;
    for (const auto& child : OverlayCanvas::root()->children())
        forms += child->name() == SimulatedPrivacyForm::OBJECT_NAME ? 1 : 0;
    EXPECT_EQ(forms, 1);
}

TEST_F(SdkTest, ReviewFlowCompletesWithoutErrorWhateverThePlayerPresses) {
    SimulatedInAppReview review(ServiceSettings::Review{100});
    std::vector<std::string> steps;
    // Button indices start at 0, so the five stars are 0 to 4 and "Later" is 5.
    for (int pressed : {3, 5}) { // the fourth star, then "Later"
        std::optional<InAppReview::ReviewInfo> info;
        review.requestReviewFlow(
            [&](InAppReview::ErrorCode code, std::optional<InAppReview::ReviewInfo> i) {
                steps.push_back(std::string("request ") + InAppReview::errorName(code));
                info = i;
            });
        frames(2);
        // The launch needs the info delivered by the request, which takes 100 ms; without it the
        // dereference below would not be valid.
        ASSERT_TRUE(info.has_value());
        review.launchReviewFlow(*info, [&](InAppReview::ErrorCode code) {
            steps.push_back(std::string("launch ") + InAppReview::errorName(code));
        });
        DialogOverlayScript* prompt = DialogOverlayScript::find(SimulatedInAppReview::OBJECT_NAME);
        ASSERT_NE(prompt, nullptr);
        prompt->button(pressed)->press();
        frames(1);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"request NoError", "launch NoError",
                                               "request NoError", "launch NoError"}));
    // The last round pressed "Later", so the rating is 0 even though a star was pressed in the
    // round before.
    EXPECT_EQ(review.lastRating(), 0);

    // This info did not come from a request, so the launch reports an error through its callback
    // instead of opening the prompt.
    review.launchReviewFlow(InAppReview::ReviewInfo{"forged"}, [&](InAppReview::ErrorCode code) {
        steps.push_back(InAppReview::errorName(code));
    });
    frames(1);
    EXPECT_EQ(steps.back(), "NoReviewInfo");
}
