// When interstitials and the cross-promotion square come up.
#include "game/services/AdPacing.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Tables of small changes to an eligible context show which condition holds an interstitial back.
// The starting context meets the conditions: 31 s gone of a 30 s interval, index 5 in the world
// and half the picture done. Each row edits a fresh copy through its change function and compares
// the answers. The remaining tests cover the interval chosen from the remote values and the cycle
// of the cross-promotion square.
AdPacing::Context eligible() {
    AdPacing::Context c;
    c.advertisementTime = 31.0f;
    c.interTimer = 30.0f;
    c.indexInWorld = 5;
    c.progress = 0.5f;
    return c;
}

} // namespace

TEST(AdPacing, EndOfLevelInterstitialAndTimerReset) {
    struct Case {
        const char* name;
        void (*change)(AdPacing::Context&);
        bool show, reset;
    };
    // Showing and resetting are separate answers. In these rows the timer resets whenever
    // advertisementTime has reached interTimer, even if nothing is shown; the aggressive row shows
    // at 5 s without a reset.
    const Case cases[] = {
        {"interval reached", [](AdPacing::Context&) {}, true, true},
        {"29 s of 30", [](AdPacing::Context& c) { c.advertisementTime = 29.0f; }, false, false},
        {"exactly 30 s", [](AdPacing::Context& c) { c.advertisementTime = 30.0f; }, true, true},
        {"aggressive at 5 s",
         [](AdPacing::Context& c) {
             c.advertisementTime = 5.0f;
             c.agressiveAds = true;
         },
         true, false},
        {"advertising disabled", [](AdPacing::Context& c) { c.noAds = true; }, false, true},
        {"fifth picture of the world", [](AdPacing::Context& c) { c.indexInWorld = 4; }, false,
         true},
        {"no facade", [](AdPacing::Context& c) { c.facadeExists = false; }, false, true},
    };
    for (const Case& k : cases) {
        AdPacing::Context c = eligible();
        k.change(c);
        EXPECT_EQ(AdPacing::shouldShowEndLevelInterstitial(c), k.show) << k.name;
        EXPECT_EQ(AdPacing::shouldResetAfterEndLevel(c), k.reset) << k.name;
    }
}

TEST(AdPacing, InLevelInterstitialOnlyWithAggressiveAdsBelowEightyFivePercent) {
    struct Case {
        const char* name;
        void (*change)(AdPacing::Context&);
        bool show;
    };
    // Unlike at the end of a level, aggressive ads do not waive the interval here: 29.9 s of 30 is
    // refused. Progress must stay below 0.85, so 0.85 itself is refused too.
    const Case cases[] = {
        {"eligible", [](AdPacing::Context&) {}, true},
        {"aggressive ads off", [](AdPacing::Context& c) { c.agressiveAds = false; }, false},
        {"84 % done", [](AdPacing::Context& c) { c.progress = 0.84f; }, true},
        {"85 % done", [](AdPacing::Context& c) { c.progress = 0.85f; }, false},
        {"interval not reached", [](AdPacing::Context& c) { c.advertisementTime = 29.9f; }, false},
        {"touch locked", [](AdPacing::Context& c) { c.touchLocked = true; }, false},
        {"complete", [](AdPacing::Context& c) { c.complete = true; }, false},
        {"advertising disabled", [](AdPacing::Context& c) { c.noAds = true; }, false},
        {"early picture", [](AdPacing::Context& c) { c.indexInWorld = 0; }, false},
    };
    for (const Case& k : cases) {
        AdPacing::Context c = eligible();
        // Set before the row's change, so that the second row can switch it off again.
        c.agressiveAds = true;
        k.change(c);
        EXPECT_EQ(AdPacing::shouldShowInLevelInterstitial(c), k.show) << k.name;
    }
}

TEST(AdPacing, IntervalFollowsTheAggressiveSwitchAndBadRemoteValuesFallBack) {
    const AdPacing::Intervals remote{45.0f, 20.0f};
    EXPECT_EQ(AdPacing::interTimer(remote, true), 20.0f);
    EXPECT_EQ(AdPacing::interTimer(remote, false), 45.0f);
    struct Case {
        const char* text;
        float expected;
    };
    engine::LogCapture log;
    for (Case c : {Case{"45", 45.0f}, Case{" 12.5 ", 12.5f}, Case{"", 30.0f}, Case{"soon", 30.0f},
                   Case{"-3", 30.0f}, Case{"0", 0.0f}, Case{"0.25", 0.25f}, Case{"nan", 30.0f},
                   Case{"20s", 30.0f}})
        EXPECT_EQ(AdPacing::parseInterval("inter_timer", c.text), c.expected) << c.text;
    // The five rejected texts are the empty one, soon, -3, nan and 20s; zero is accepted.
    EXPECT_EQ(log.count("is not a number of seconds"), 5);
}

TEST(AdPacing, SquareIsFetchedThenShownTwoLevelsLater) {
    using A = AdPacing::SquareAction;
    struct Case {
        int counter;
        bool noAds;
        int indexInWorld;
        A expected;
    };
    // The answers follow the counter modulo 3: 0 fetches, 1 does nothing, 2 shows, so 5 shows
    // again. Disabled ads or index 6 hold back the showing but not the fetching.
    for (Case c :
         {Case{0, false, 3, A::Fetch}, Case{1, false, 3, A::None}, Case{2, false, 3, A::Show},
          Case{3, false, 3, A::Fetch}, Case{5, false, 3, A::Show}, Case{2, true, 3, A::None},
          Case{2, false, 6, A::None}, Case{3, true, 6, A::Fetch}})
        EXPECT_EQ(AdPacing::squareAction(c.counter, c.noAds, c.indexInWorld), c.expected)
            << c.counter << " " << c.noAds << " " << c.indexInWorld;
}
