// The analytics facade: its log lines, which calls reach which service, and the properties
// the event-analytics service receives.
#include "ServicesFixture.h"

#include "game/core/User.h"
#include "game/services/ProductAnalyticsImpl.h"
#include "sdk/core/ServiceSettings.h"

#include <functional>

namespace {

// Sends game events through the static Analytics calls and compares what arrives at two fakes: the
// event service, which takes named events with properties, and the publisher's level progression.
// Nothing reaches either before initAnalytics, though the log lines are written regardless. SetUp
// fixes the device identifier, because events carry it together with the operating system as
// custom data and the tests compare those properties. Level steps go to the publisher; rewarded
// completions, collection reports, consent answers and custom events go to the event service.
class AnalyticsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        putFile("device_id", "a0000000000000000000000000000001");
        engine::Device::forgetIdentifier();
    }
    // Names in sending order with repeats kept, so a missing or doubled event shows up in a
    // comparison.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events->events())
            out.push_back(e.name);
        return out;
    }
};

} // namespace

TEST_F(AnalyticsTest, EveryCallWritesItsLineEvenBeforeInitialization) {
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // What follows the colon differs by call: the level for level calls and completed ads, the
    // reason for a failed ad, the passed text for a churn, the index for a collection.
    const std::vector<Case> cases = {
        {[] { Analytics::sessionStarted(); }, "Analytics session_started"},
        {[] { Analytics::adComplete("RV_Skip", "main", "impress", "4", true); },
         "Analytics ad_complete: 4"},
        {[] { Analytics::adFailed("INTER_EndLevel", "main", "impress", "4", false, "cancelled"); },
         "Analytics ad_failed: cancelled"},
        {[] { Analytics::levelOpened("main", "impress", "5", true); }, "Analytics level_opened: 5"},
        {[] { Analytics::levelStarted("main", "impress", "5"); }, "Analytics level_started: 5"},
        {[] { Analytics::levelComplete("main", "impress", "5", 17, false); },
         "Analytics level_complete: 5"},
        {[] { Analytics::levelFinished("main", "impress", "5", 17); },
         "Analytics level_finished: 5"},
        {[] { Analytics::levelChurn("Churn:Level_5:1-4"); }, "Analytics churn: Churn:Level_5:1-4"},
        {[] { Analytics::collectionUnlocked("main", 2, 0, 0); },
         "Analytics collection_unlocked: 2"},
    };
    // The uninitialized pass has to come first, since initAnalytics stays in effect; each call
    // thus runs twice, and only the second run can be seen by the services.
    for (bool initialized : {false, true}) {
        if (initialized)
            Analytics::initAnalytics();
        for (const Case& c : cases) {
            engine::LogCapture log;
            c.call();
            EXPECT_EQ(log.count(c.line), 1) << c.line;
        }
    }
    // Only the calls made after initialization reached the services: one rewarded completion,
    // one collection report, and the publisher's level start and completion.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"ad_complete", "level_complete"}));
    // The level_complete on the event service stems from collectionUnlocked, not from
    // levelComplete, which goes to the publisher as ProgressionComplete with its value 17. Opened,
    // finished and churn calls reach neither service.
    EXPECT_EQ(levels->calls().texts(),
              (std::vector<std::string>{
                  "ProgressionStart(5)",
                  "ProgressionComplete(5, 17, museum=main, collection=impress, level=5)"}));
}

TEST_F(AnalyticsTest, InitializationTurnsLoggingOnAndUsesTheKeySetting) {
    sdk::ServiceSettings settings;
    settings.eventAnalytics.apiKey = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f"; // only from services.xml
    sdk::Services::setSettings(settings);
    Analytics::initAnalytics();
    // The second call must change nothing: both service calls below are expected once and the
    // backends stay at two.
    Analytics::initAnalytics();
    ASSERT_NE(Analytics::Instance(), nullptr);
    ASSERT_EQ(Analytics::Instance()->backends().size(), 2u);
    EXPECT_EQ(Analytics::Instance()->backends()[0]->getId(), ProductAnalyticsImpl::ID);
    EXPECT_EQ(Analytics::Instance()->backends()[1]->getId(), "BravikAnalytics");
    // Logging is switched on before the service is initialized, and this order is part of the
    // check.
    EXPECT_EQ(events->calls().texts(),
              (std::vector<std::string>{"SetLogging(true)",
                                        "Initialize(0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f)"}));
    EXPECT_EQ(Analytics::CustomData(),
              (sdk::Properties{{"deviceid", "a0000000000000000000000000000001"},
                               {"os", engine::Device::operatingSystemFamilyName()}}));
}

TEST_F(AnalyticsTest, OnlyRewardedCompletionsReachTheEventService) {
    Analytics::initAnalytics();
    Analytics::adComplete("INTER_EndLevel", "main", "impress", "6", false);
    Analytics::adFailed("RV_Skip", "main", "impress", "6", true, "cancelled");
    Analytics::adComplete("RV_MultiplyVictory", "main", "dutch", "6", true);
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(events->events()[0].name, "ad_complete");
    EXPECT_EQ(events->events()[0].properties,
              (sdk::Properties{{"level", "6"},
                               {"museum", "main"},
                               {"collection", "dutch"},
                               {"rewarded", "1"},
                               {"place", "RV_MultiplyVictory"},
                               {"deviceid", "a0000000000000000000000000000001"},
                               {"os", engine::Device::operatingSystemFamilyName()}}));
}

TEST_F(AnalyticsTest, CollectionReportCarriesTheGoldFiguresOfThatMoment) {
    Analytics::initAnalytics();
    Game::User().incGold(500);
    Game::User().decGold(120);
    // The figures are taken at this call: 500 earned minus 120 spent leaves 380, while the total
    // counts earnings only and stays at 500.
    Analytics::collectionUnlocked("main", 1, 7, 3);
    Game::User().incGold(1000); // later changes do not alter what was sent
    ASSERT_EQ(events->events().size(), 1u);
    const sdk::Properties& p = events->events()[0].properties;
    EXPECT_EQ(events->events()[0].name, "level_complete");
    const sdk::Properties expected{{"collection_index", "1"}, {"museum", "main"},
                                   {"coins_amount", "380"},   {"coins_spent", "120"},
                                   {"coins_total", "500"},    {"interstitial", "7"},
                                   {"rewarded", "3"}};
    // Only the event's own seven properties are compared; the custom data behind them is left out.
    EXPECT_EQ(sdk::Properties(p.begin(), p.begin() + 7), expected);
}

TEST_F(AnalyticsTest, CustomDataNeverOverwritesAnEventsOwnProperty) {
    Analytics::initAnalytics();
    // The event's own os wins, so only deviceid is added from the custom data.
    Analytics::customEvent("photo_taken", {{"os", "CustomOS"}, {"level", "2"}});
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(events->events()[0].properties,
              (sdk::Properties{{"os", "CustomOS"},
                               {"level", "2"},
                               {"deviceid", "a0000000000000000000000000000001"}}));
    // The merge on its own: deviceid is already taken and keeps mine, while os is new and is
    // appended as y.
    EXPECT_EQ(ProductAnalyticsImpl::withCustomData({{"deviceid", "mine"}},
                                                   {{"deviceid", "x"}, {"os", "y"}}),
              (sdk::Properties{{"deviceid", "mine"}, {"os", "y"}}));
}

TEST_F(AnalyticsTest, ConsentAnswersReachTheEventServiceButTheScreenAndTapDoNot) {
    Analytics::initAnalytics();
    engine::LogCapture log;
    Analytics::gdprShown();
    Analytics::tappedToContinue(8);
    Analytics::gdprAgree();
    Analytics::gdprDisagree();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"ads_popup_agree", "ads_popup_disagree"}));
    EXPECT_EQ(events->events()[0].properties.size(), 2u); // the custom data only
    // Unlike the calls in the first test, these write no log line with that prefix.
    EXPECT_FALSE(log.contains("Analytics "));
    EXPECT_TRUE(levels->calls().calls().empty());
}

TEST_F(AnalyticsTest, PublisherGetsProgressionAndASkipOnlyForSkippedLevels) {
    Analytics::initAnalytics();
    Analytics::levelStarted("main", "impress", "3");
    Analytics::levelComplete("main", "impress", "3", 0, false); // a boss step
    // The final true marks a skipped level: the completion is sent first and a Skip for the same
    // level follows.
    Analytics::levelComplete("mainsecret", "hidden", "1000002", 42, true);
    Analytics::levelOpened("main", "impress", "3", false);
    Analytics::levelFinished("main", "impress", "3", 42);
    Analytics::levelChurn("Churn:Level_3:1-4");
    EXPECT_EQ(
        levels->calls().texts(),
        (std::vector<std::string>{
            "ProgressionStart(3)",
            "ProgressionComplete(3, 0, museum=main, collection=impress, level=3)",
            "ProgressionComplete(1000002, 42, museum=mainsecret, collection=hidden, level=1000002)",
            "Skip(1000002)"}));
    EXPECT_TRUE(events->events().empty());
}

TEST_F(AnalyticsTest, LevelIdentifiersCountFromOneForLevelsAndZeroForAds) {
    // Ad reports thus name a level one lower than level reports do: index 4 is 5 for a level and 4
    // for an ad.
    EXPECT_EQ(Analytics::levelId(), std::to_string(Game::CurrentLevelIndex() + 1));
    EXPECT_EQ(Analytics::adLevelId(), std::to_string(Game::CurrentLevelIndex()));
}
