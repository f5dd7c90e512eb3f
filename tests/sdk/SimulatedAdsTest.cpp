// The simulated publisher ads: overlays, countdowns, who earns a reward, fill and reload, and
// the focus the game loses while a full-screen ad is up.
#include "SdkFixture.h"

#include "engine/ui/Button.h"
#include "sdk/core/AdInventory.h"
#include "sdk/core/AdOverlayScript.h"
#include "sdk/publisher/SimulatedPublisherAds.h"

using sdk::AdOverlayScript;
using sdk::ServiceSettings;
using sdk::SimulatedPublisherAds;

namespace {

// Simulated ads are shown and stepped through 0.1 second frames, with an interstitial lasting 1
// second, a rewarded video 2 and a reload 3. A test adjusts settings first and then calls make(),
// which builds the ads from them. The callbacks append to results, so its order is the order in
// which shows were answered, and two counters follow the engine's focus events. The overlay on the
// services' canvas is found through current() and operated by its buttons, as a player would.
class SimulatedAdsTest : public SdkTest {
  protected:
    void SetUp() override {
        // The base set-up goes first because it resets static state and initializes the engine;
        // the subscriptions below belong to that fresh engine.
        SdkTest::SetUp();
        mLost = engine::Engine::onFocusLost.subscribe([this] { ++mFocusLost; });
        mRegained = engine::Engine::onFocusRegained.subscribe([this] { ++mFocusRegained; });
        settings.interstitialMs = 1000;
        settings.rewardedMs = 2000;
        settings.reloadMs = 3000;
    }
    std::unique_ptr<SimulatedPublisherAds> make() {
        return std::make_unique<SimulatedPublisherAds>(settings);
    }
    // The overlay is looked up anew at each call, and one waiting for destruction is skipped. The
    // result is therefore null once an ad has gone, and a pointer kept from before should not be
    // used after that.
    static AdOverlayScript* current() {
        engine::GameObject* o = overlay(AdOverlayScript::OBJECT_NAME);
        return o ? o->getComponent<AdOverlayScript>() : nullptr;
    }

    ServiceSettings::PublisherAds settings;
    std::vector<bool> results;
    int mFocusLost = 0, mFocusRegained = 0;
    engine::Connection mLost, mRegained;
};

} // namespace

TEST_F(SimulatedAdsTest, InterstitialCountsDownThenClosesWithSuccess) {
    auto ads = make();
    ASSERT_TRUE(ads->isInterstitialAvailable());
    ads->showInterstitial("INTER_EndLevel", [&](bool ok) { results.push_back(ok); });
    AdOverlayScript* ad = current();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(mFocusLost, 1);
    EXPECT_FALSE(ads->isInterstitialAvailable()); // used up, and an ad is up
    frames(5);                                    // half the countdown: no way out yet
    EXPECT_EQ(ad->state(), AdOverlayScript::State::Playing);
    EXPECT_FALSE(ad->closeButton()->gameObject().activeSelf());
    // Together with the first five frames this makes 1.1 seconds. The spare frame keeps rounding
    // in the sum of 0.1 steps from leaving the countdown just short of 1 second.
    frames(6);
    ASSERT_EQ(ad->state(), AdOverlayScript::State::Closable);
    ad->closeButton()->press();
    // The answer and the return of focus come during the press itself, before another frame is
    // stepped.
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(mFocusRegained, 1);
    frames(1);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(SimulatedAdsTest, OnlyAVideoWatchedToTheEndEarnsTheReward) {
    settings.reloadMs = 0;
    auto ads = make();
    ads->showRewardedVideo("RV_Skip", [&](bool ok) { results.push_back(ok); });
    // Only 0.3 of the 2 seconds have been watched, so skipping here must answer false.
    frames(3);
    current()->skipButton()->press();
    frames(2); // reloads at once with these settings
    ads->showRewardedVideo("RV_Skip", [&](bool ok) { results.push_back(ok); });
    frames(21);
    AdOverlayScript* ad = current();
    ASSERT_NE(ad, nullptr);
    // After 2.1 seconds the video is complete: the skip button is hidden and closing now earns the
    // reward.
    EXPECT_FALSE(ad->skipButton()->gameObject().activeSelf());
    ad->closeButton()->press();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // Both shows take the focus once and give it back once, whether the video was skipped or
    // watched.
    EXPECT_EQ(mFocusLost, 2);
    EXPECT_EQ(mFocusRegained, 2);
}

TEST_F(SimulatedAdsTest, AfterAShowTheAdReloadsForAWhile) {
    auto ads = make();
    ads->showInterstitial("INTER_InLevel", [&](bool ok) { results.push_back(ok); });
    frames(11);
    current()->close();
    // Unavailable during the reload: a show now fails at once.
    EXPECT_FALSE(ads->isInterstitialAvailable());
    ads->showInterstitial("INTER_InLevel", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // The 3 second reload is over after 3.1 seconds. The refused show in between did not use
    // anything up or prolong the wait.
    frames(31);
    EXPECT_TRUE(ads->isInterstitialAvailable());
    // The rewarded video was never used and stayed loaded.
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
}

TEST_F(SimulatedAdsTest, FillDecidesWhichLoadAttemptsFindAnAd) {
    struct Case {
        ServiceSettings::Fill fill;
        std::vector<bool> availableAfterEachReload;
    };
    // With every third attempt filled, the attempt made at construction and the first retry find
    // nothing, the second retry finds an ad, and the attempt after that ad is consumed fails
    // again.
    for (const Case& c : {Case{ServiceSettings::Fill::always(), {true, true, true, true}},
                          Case{ServiceSettings::Fill::never(), {false, false, false, false}},
                          Case{ServiceSettings::Fill::everyNth(3), {false, false, true, false}}}) {
        sdk::AdInventory inventory("test ad", c.fill, 1.0f);
        std::vector<bool> seen{inventory.available()};
        for (int i = 1; i < 4; ++i) {
            inventory.consume();
            // The reload time is 1 second, so 1.1 seconds leave room for one load attempt per
            // round.
            frames(11);
            seen.push_back(inventory.available());
        }
        // Every attempt counts: consume() of nothing loaded changes nothing, so a dry fill
        // keeps retrying on its own.
        EXPECT_EQ(seen, c.availableAfterEachReload) << c.fill.text();
    }
}

TEST_F(SimulatedAdsTest, AnOverlayDestroyedBeforeClosingAnswersFailureOnce) {
    auto ads = make();
    ads->showRewardedVideo("RV_MultiplyVictory", [&](bool ok) { results.push_back(ok); });
    // Destroying the canvas root takes the ad overlay with it, although no button was pressed. The
    // show must still be answered, or the game would wait for its callback and never regain the
    // focus.
    engine::GameObject::destroy(sdk::OverlayCanvas::root());
    frames(1);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(mFocusRegained, 1);
    // It can show again on a canvas made anew.
    settings.reloadMs = 0;
    ads = make();
    ads->showInterstitial("INTER_EndLevel", [&](bool ok) { results.push_back(ok); });
    EXPECT_NE(current(), nullptr);
}

TEST_F(SimulatedAdsTest, OneFullScreenAdAtATimeAndABannerStrip) {
    settings.autoClose = true;
    auto ads = make();
    ads->showInterstitial("INTER_EndLevel", [&](bool ok) { results.push_back(ok); });
    ads->showRewardedVideo("RV_Skip", [&](bool ok) { results.push_back(ok); });
    // The video is refused on the spot because the interstitial is still up, so its false is
    // recorded ahead of the interstitial's own answer.
    EXPECT_EQ(results, (std::vector<bool>{false}));
    frames(11); // closes by itself
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    ads->showBanner();
    ads->showBanner();
    EXPECT_TRUE(ads->bannerShown());
    frames(1);
    // The children are counted by name because a lookup through overlay() would stop at the first
    // match and miss a second banner.
    int banners = 0;
    for (const auto& child : sdk::OverlayCanvas::root()->children())
        banners += child->name() == SimulatedPublisherAds::BANNER_NAME ? 1 : 0;
    EXPECT_EQ(banners, 1);
    ads->hideBanner();
    EXPECT_FALSE(ads->bannerShown());
}
