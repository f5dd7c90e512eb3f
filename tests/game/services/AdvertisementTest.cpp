// Advertising through the facade: one answer per show whatever the service does, callbacks of
// requesters that are gone, what is reported, initialization states, preloading and the
// scenes' banner start.
#include "ServicesFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/BravikImpl.h"
#include "game/services/PlinkoraSDK.h"

using sdk::Delivery;
using sdk::FakePublisherAds;
using sdk::ServiceClock;

namespace {

// Asks for ads through the game's facade and lets the fake publisher service answer once, twice,
// late or not at all. An answer comes back through the fake's delivery or, failing that, the
// watchdog; it is reported to analytics and reaches the requester's callback unless the owner is
// gone. Delivery mode, availability and results are set on the fakes before a show, and held
// answers come out with releaseAll. Other tests follow the initialization states, rewarded
// preloading and the banner sequence.
struct Requester : engine::Component {};

// Starts the banner sequence the way a scene's component does.
struct BannerStarter : engine::Component {
    void start() override { startSequence(Advertisement::bannerSequence()); }
};

const char* answerName(FakePublisherAds::Answer a) {
    switch (a) {
    case FakePublisherAds::Answer::Once:
        return "once";
    case FakePublisherAds::Answer::Twice:
        return "twice";
    case FakePublisherAds::Answer::Never:
        return "never";
    }
    // The switch has no default label, so compilers can warn when an enumerator is added without a
    // name.
    return "?";
}

} // namespace

TEST_F(ServicesTest, EveryShowGetsExactlyOneAnswerWhateverTheServiceDoes) {
    struct Case {
        FakePublisherAds::Answer answer;
        Delivery::Mode mode;
        bool expected;
    };
    std::vector<Case> cases;
    // Three answers times three delivery modes make nine cases; a doubled answer still expects a
    // single true, a silent service a single false.
    for (auto answer : {FakePublisherAds::Answer::Once, FakePublisherAds::Answer::Twice,
                        FakePublisherAds::Answer::Never})
        for (auto mode :
             {Delivery::Mode::Immediate, Delivery::Mode::NextFrame, Delivery::Mode::Manual})
            cases.push_back({answer, mode, answer != FakePublisherAds::Answer::Never});
    ServiceClock::detach(); // this test turns the clock by hand
    for (const Case& c : cases) {
        ads->answer = c.answer;
        ads->delivery().setMode(c.mode);
        std::vector<bool> answers;
        PlinkoraSDK::Advertisement().ShowRewardedVideo("RV_Skip",
                                                       [&](bool ok) { answers.push_back(ok); });
        // A short tick lets next-frame answers through, and releaseAll the manual ones. The clock
        // then stands at 0.016 s plus the bound minus 1 s, 0.984 s short of the watchdog; the
        // later 2 s carry it 1.016 s past.
        ServiceClock::advance(0.016f);
        ads->delivery().releaseAll();
        ServiceClock::advance(AdvertisementManager::WATCHDOG_SECONDS - 1.0f);
        const size_t beforeBound = answers.size();
        ServiceClock::advance(2.0f);
        EXPECT_EQ(answers, std::vector<bool>{c.expected})
            << answerName(c.answer) << " mode " << static_cast<int>(c.mode);
        // A silent service is only given up on at the bound, not before.
        if (c.answer == FakePublisherAds::Answer::Never) {
            EXPECT_EQ(beforeBound, 0u);
        }
    }
    // No timer of a finished show may stay behind in the clock.
    EXPECT_EQ(ServiceClock::pending(), 0u);
}

TEST_F(ServicesTest, AnswerForARequesterThatIsGoneIsDroppedButStillReported) {
    Advertisement::init();
    Analytics::initAnalytics();
    // Holds both answers back until the window is destroyed.
    ads->delivery().setMode(Delivery::Mode::Manual);
    auto* window = engine::GameObject::create("window");
    Requester& requester = window->addComponent<Requester>();
    int rewards = 0;
    // The weights tell the callbacks apart: 1 for the bound request, 10 for the unbound one, 11 if
    // both were called.
    Advertisement::Impl()->Ad().showRewarded(
        "RV_ChestBox", [&](bool ok) { rewards += ok ? 1 : 0; }, Advertisement::Owner(&requester));
    Advertisement::Impl()->Ad().showRewarded("RV_ChestBox",
                                             [&](bool ok) { rewards += ok ? 10 : 0; });
    engine::GameObject::destroy(window);
    frames(1);
    engine::LogCapture log;
    ads->delivery().releaseAll();
    EXPECT_EQ(rewards, 10); // only the unbound request paid out
    // Both completions are reported, although only one callback ran.
    EXPECT_EQ(log.count("Analytics ad_complete"), 2);
    EXPECT_TRUE(log.contains("requester was gone"));
}

TEST_F(ServicesTest, InterstitialIsShownOnlyWhenAvailableAndAllowed) {
    Advertisement::init();
    Analytics::initAnalytics();
    struct Case {
        const char* name;
        bool available, noAds, result;
        bool shown;
        const char* line; // what analytics logs, "" for nothing
    };
    for (const Case& c :
         {Case{"completed", true, false, true, true, "Analytics ad_complete: "},
          Case{"failed", true, false, false, true, "Analytics ad_failed: cancelled"},
          Case{"none available", false, false, true, false, ""},
          Case{"advertising disabled", true, true, true, false, ""}}) {
        ads->calls().clear();
        ads->interstitialAvailable = c.available;
        ads->defaultResult = c.result;
        Game::NoAds = c.noAds;
        engine::LogCapture log;
        std::vector<bool> answers;
        Advertisement::Impl()->Ad().showInterstitial("INTER_EndLevel",
                                                     [&](bool ok) { answers.push_back(ok); });
        // True only if an ad was shown and completed: with none available or ads disabled the
        // fake's result is true, yet the caller gets false, and still exactly once.
        EXPECT_EQ(answers, std::vector<bool>{c.shown && c.result}) << c.name;
        EXPECT_EQ(ads->calls().count("ShowInterstitial"), c.shown ? 1 : 0) << c.name;
        if (*c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.name;
        } else {
            EXPECT_FALSE(log.contains("Analytics ")) << c.name;
        }
    }
    // Interstitials never reach the event service, completed or not.
    EXPECT_TRUE(events->events().empty());
}

TEST_F(ServicesTest, RewardedVideoIsAskedForWithoutCheckingAndReportedAsRewarded) {
    Advertisement::init();
    Analytics::initAnalytics();
    ads->rewardedAvailable = false;
    // Taken in order by the two shows: the first completes, the second fails.
    ads->results = {true, false};
    Game::NoAds = true; // the player asks for videos; no-ads does not stop them
    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i)
        Advertisement::Impl()->Ad().showRewarded("RV_UnlockGallery",
                                                 [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Both requests reach the service although it reports no video available.
    EXPECT_EQ(ads->calls().texts(),
              (std::vector<std::string>{"ShowRewardedVideo(RV_UnlockGallery)",
                                        "ShowRewardedVideo(RV_UnlockGallery)"}));
    // The failed show adds no event, so only the first one is here.
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(*sdk::findProperty(events->events()[0].properties, "place"), "RV_UnlockGallery");
    EXPECT_EQ(*sdk::findProperty(events->events()[0].properties, "level"), Analytics::adLevelId());
}

TEST_F(ServicesTest, InitStatesAndRewardedPreloading) {
    sdk::ServiceSettings settings;
    settings.mediation.rewardedAdUnit = "00ff00ff00ff00ff"; // only ever from services.xml
    sdk::Services::setSettings(settings);
    // Built after the settings are in place, so the ad unit can come from them.
    BravikImpl ad;
    EXPECT_EQ(ad.rewardedAdUnit(), "00ff00ff00ff00ff");
    EXPECT_EQ(ad.isInitialized(), Advertisement::InitState::None);
    ad.checkCache(); // not post-initialized: nothing
    // The state moves to JustInitialized on the game's flag alone, but PostInitialized needs
    // postInit.
    Game::setAdSdkInitialized(true);
    EXPECT_EQ(ad.isInitialized(), Advertisement::InitState::JustInitialized);
    ad.postInit();
    EXPECT_EQ(ad.isInitialized(), Advertisement::InitState::PostInitialized);
    struct Case {
        bool publisherReady, mediationReady, loads;
    };
    // A load is skipped only when both the publisher's video and the mediation's are ready.
    for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true},
                   Case{false, false, true}}) {
        // Each row counts from zero; the last row loads, so its call is there for the check after
        // the loop.
        mediation->calls().clear();
        ads->rewardedAvailable = c.publisherReady;
        mediation->rewardedReady = c.mediationReady;
        ad.checkCache();
        EXPECT_EQ(mediation->calls().count("LoadRewardedAd"), c.loads ? 1 : 0)
            << c.publisherReady << c.mediationReady;
    }
    EXPECT_EQ(mediation->calls().last("LoadRewardedAd")->args,
              std::vector<std::string>{"00ff00ff00ff00ff"});
}

TEST_F(ServicesTest, FacadeIsMadeOnceAndTheBannerWaitsForTheMediation) {
    EXPECT_EQ(Advertisement::Impl(), nullptr);
    Advertisement::init();
    Advertisement* first = Advertisement::Impl();
    Advertisement::init();
    EXPECT_EQ(Advertisement::Impl(), first);

    // Links the mediation's report to Game; the banner sequence started below keeps waiting until
    // that report arrives.
    auto connection = mediation->subscribeInitialized(Game::onAdSdkInitialized);
    engine::GameObject::create("scene_controller")->addComponent<BannerStarter>();
    frames(3);
    EXPECT_FALSE(ads->bannerShown());
    mediation->reportInitialized();
    frames(1);
    EXPECT_TRUE(ads->bannerShown());
    auto* bravik = dynamic_cast<BravikImpl*>(&Advertisement::Impl()->Ad());
    ASSERT_NE(bravik, nullptr);
    // Besides showing the banner, the sequence has finished post-initialization and loaded one
    // rewarded ad.
    EXPECT_TRUE(bravik->PostInitialized());
    EXPECT_EQ(mediation->calls().count("LoadRewardedAd"), 1);

    ads->hideBanner();
    Game::NoAds = true;
    // The mediation is already initialized here, so only NoAds keeps the banner down, both in the
    // sequence and in the direct call below.
    engine::GameObject::create("next_scene_controller")->addComponent<BannerStarter>();
    frames(2);
    EXPECT_FALSE(ads->bannerShown());
    Advertisement::Impl()->Ad().showBanner();
    EXPECT_FALSE(ads->bannerShown());
}

TEST_F(ServicesTest, CrossPromotionSquareGoesThroughTheGame) {
    Game::fetchSquare();
    Game::showSquare(10, 20, 300, 250);
    Game::removeSquare();
    // The four numbers must arrive unchanged and in the same order.
    EXPECT_EQ(promo->calls().texts(),
              (std::vector<std::string>{"RequestSquare()", "ShowSquare(10, 20, 300, 250)",
                                        "HideSquare()"}));
}
