// The rewarded-video meter: ladder arithmetic, the daily gold-video counter, its save-file
// section, damaged items, and what each reward kind gives.
#include "FeaturesFixture.h"

#include "engine/core/Log.h"
#include "game/features/rvmeter/RvRewardBase.h"
#include "game/features/rvmeter/RvRewardFreeSkip.h"
#include "game/features/rvmeter/RvRewardNoAds.h"
#include "game/features/rvmeter/RvRewardSecretCollection.h"
#include "game/features/rvmeter/RvRewardSecretPainting.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace {

// A meter loaded from an "rvmeter" element text.
void loadMeter(RvMeter& meter, const std::string& text) {
    // Loading replaces what the meter held before, so a test may call this twice on one meter and
    // see just the second section.
    ParsedSection parsed(text);
    meter.load(parsed.root());
}

// Builds the smallest section the loader accepts: each item carries a score and a class, with no
// claimed flag. ladder({2, 5}, 3) gives a meter at score 3 with rungs at 2 and 5, both unclaimed.
std::string ladder(const std::vector<int>& scores, int score = 0) {
    std::string text = "<rvmeter score=\"" + std::to_string(score) + "\">";
    for (int s : scores)
        text += "<item score=\"" + std::to_string(s) + "\" class=\"HardMode\" />";
    return text + "</rvmeter>";
}

} // namespace

class RvMeterTest : public FeaturesFixture {};

// With n items each segment is 1/n of the bar, whatever its span in points, and the score moves
// linearly inside its segment. For 7 on 2, 5, 10, two segments are full (2/3) and (7 - 5) / (10 -
// 5) of the last third adds 2/15. Scores past the top stay at 1.
TEST_F(RvMeterTest, ProgressScaleCutsTheBarIntoOneSegmentPerItem) {
    struct Case {
        std::vector<int> scores;
        int score;
        float expected;
    };
    const Case cases[] = {
        {{2, 5, 10}, 0, 0.0f},
        {{2, 5, 10}, 1, 1.0f / 6},
        {{2, 5, 10}, 2, 1.0f / 3},
        {{2, 5, 10}, 3, 1.0f / 3 + 1.0f / 9},
        {{2, 5, 10}, 5, 2.0f / 3},
        {{2, 5, 10}, 7, 2.0f / 3 + 2.0f / 15},
        {{2, 5, 10}, 10, 1.0f},
        {{2, 5, 10}, 12, 1.0f},
        // A segment of no width counts as full instead of dividing by zero.
        {{0, 4}, 0, 0.5f},
        {{0, 0, 6}, 0, 1.0f / 3},
    };
    for (const Case& c : cases) {
        RvMeter meter;
        loadMeter(meter, ladder(c.scores));
        // The score is an argument, so the bar can be placed for a score other than the meter's
        // own, which stays 0 here.
        const float scale = meter.getProgressScale01(c.score);
        EXPECT_TRUE(std::isfinite(scale));
        EXPECT_NEAR(scale, c.expected, 1e-5f) << "score " << c.score << " of " << c.scores.back();
    }
    // A meter that was never loaded has no segments to divide by and must answer 0.
    RvMeter empty;
    EXPECT_EQ(empty.getProgressScale01(3), 0.0f);
}

TEST_F(RvMeterTest, AdsTillNextRewardIsTheDistanceToTheNextThreshold) {
    RvMeter meter;
    loadMeter(meter, ladder({2, 5, 10}));
    // A score equal to a threshold has already reached it, so 2 looks on to 5 and gives 3. At the
    // top or beyond there is nothing left to reach and the answer is 0.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 3},  {4, 1},
                                         {7, 3}, {9, 1}, {10, 0}, {11, 0}};
    for (auto [score, expected] : cases)
        EXPECT_EQ(meter.getAdsTillNextReward(score), expected) << "score " << score;
    RvMeter empty;
    EXPECT_EQ(empty.getAdsTillNextReward(0), 0);
}

TEST_F(RvMeterTest, ScoreStopsAtTheTopAndCompleteWaitsForEveryClaim) {
    RvMeter meter;
    loadMeter(meter, ladder({2, 5, 10}, 9));
    EXPECT_EQ(meter.getReachedRewardCount(), 2);
    // The first call goes from 9 to 10 and the second is absorbed, because the top threshold caps
    // the score.
    meter.progress();
    meter.progress();
    EXPECT_EQ(meter.Score(), 10);
    EXPECT_TRUE(meter.hasUnclaimed());
    EXPECT_FALSE(meter.Complete());
    for (const auto& item : meter.Items())
        item->setClaimed(true);
    EXPECT_TRUE(meter.Complete());

    RvMeter forced;
    loadMeter(forced, ladder({2, 5, 10}, 3));
    // Raises the score from 3 to the top but leaves the claimed flags alone, which is why the
    // meter reaches all three rewards and still isn't complete.
    forced.forceComplete();
    EXPECT_EQ(forced.Score(), 10);
    EXPECT_EQ(forced.getReachedRewardCount(), 3);
    EXPECT_FALSE(forced.Complete()); // the rewards are still to be claimed on screen

    // With the top at the largest int, adding one before comparing with the cap would overflow a
    // signed int, so the cap has to be tested first.
    RvMeter top;
    loadMeter(top, ladder({std::numeric_limits<int>::max()}, std::numeric_limits<int>::max()));
    top.progress();
    EXPECT_EQ(top.Score(), std::numeric_limits<int>::max());
}

TEST_F(RvMeterTest, GoldVideoCounterStartsAgainAtLocalMidnight) {
    RvMeter meter;
    setTime(2024, 3, 10, 23, 50, 0);
    EXPECT_EQ(meter.incAdsCounter(), 1);
    setTime(2024, 3, 10, 23, 59, 59);
    EXPECT_EQ(meter.incAdsCounter(), 2);
    EXPECT_EQ(meter.getAdsCounter(), 2);
    // One second after the last video, yet the count reads 0: the calendar day decides, not the
    // hours elapsed. Reading is enough to see the new day; no increment has to come first.
    setTime(2024, 3, 11, 0, 0, 0);
    EXPECT_EQ(meter.getAdsCounter(), 0);
    EXPECT_EQ(meter.incAdsCounter(), 1);
    EXPECT_EQ(meter.AdsTimestamp(), mNow);
    EXPECT_EQ(meter.getAdsCounter(), 1);
}

TEST_F(RvMeterTest, SectionIsWrittenInItsFixedOrderAndReadsBackTheSame) {
    // The comparison is on the exact text, so attribute order, indentation and the explicit
    // claimed="false" are part of the format. The amount appears just on the kinds that count
    // something.
    const std::string section =
        R"(<rvmeter score="4" gold_for_ads="250" ads_time="1710072000" ads_in_day="6" ads_counter="2">
  <item score="2" claimed="true" class="FreeMultiplier" amount="1" />
  <item score="4" claimed="false" class="FreeSkip" amount="3" />
  <item score="6" claimed="false" class="HardMode" />
  <item score="8" claimed="false" class="SecretPainting" amount="2" />
  <item score="9" claimed="false" class="SecretCollection" />
  <item score="12" claimed="false" class="NoAds" />
</rvmeter>)";
    RvMeter meter;
    loadMeter(meter, section);
    ASSERT_TRUE(meter.Initialized());
    EXPECT_EQ(meter.Items().size(), 6u);
    EXPECT_EQ(meter.GoldForAds(), 250);
    EXPECT_EQ(meter.AdsInDay(), 6);
    EXPECT_EQ(meter.AdsCounter(), 2);
    EXPECT_EQ(meter.MaxScore(), 12);

    const std::string written =
        saveSection("rvmeter", [&](engine::XmlWriter& w) { meter.save(w); });
    EXPECT_EQ(written, section);

    RvMeter again;
    loadMeter(again, written);
    EXPECT_EQ(saveSection("rvmeter", [&](engine::XmlWriter& w) { again.save(w); }), section);
}

TEST_F(RvMeterTest, AbsentAttributesKeepTheDefaultsAndMissingClaimedReadsFalse) {
    RvMeter meter;
    // Gives the meter a score and a counter first, so the second load proves that absent
    // attributes return to their defaults instead of keeping the previous values.
    loadMeter(
        meter,
        R"(<rvmeter score="9" ads_counter="4"><item score="3" class="FreeSkip" amount="2" /></rvmeter>)");
    loadMeter(meter, R"(<rvmeter><item score="5" class="HardMode" /></rvmeter>)");
    EXPECT_EQ(meter.GoldForAds(), 999);
    EXPECT_EQ(meter.AdsInDay(), 10);
    EXPECT_EQ(meter.Score(), 0);
    EXPECT_EQ(meter.AdsCounter(), 0);
    ASSERT_EQ(meter.Items().size(), 1u);
    EXPECT_FALSE(meter.Items()[0]->Claimed());
}

TEST_F(RvMeterTest, DamagedItemIsDroppedAndTheRestOfTheLadderLoads) {
    // In turn: an unknown class, no class, a score that is not a number, a claimed flag that is
    // not a boolean, and a fractional amount. None is repaired or replaced by a default.
    const char* damaged[] = {
        R"(<item score="4" class="Jackpot" />)",
        R"(<item score="4" />)",
        R"(<item score="four" class="HardMode" />)",
        R"(<item score="4" claimed="maybe" class="HardMode" />)",
        R"(<item score="4" class="FreeSkip" amount="1.5" />)",
    };
    for (const char* item : damaged) {
        engine::LogCapture log;
        RvMeter meter;
        // The damaged item sits between two good ones, so the test also shows that reading goes on
        // after it.
        loadMeter(meter, std::string("<rvmeter><item score=\"2\" class=\"NoAds\" />") + item +
                             "<item score=\"6\" class=\"HardMode\" /></rvmeter>");
        ASSERT_EQ(meter.Items().size(), 2u) << item;
        EXPECT_EQ(meter.Items()[0]->Class(), "NoAds");
        EXPECT_EQ(meter.Items()[1]->Class(), "HardMode");
        EXPECT_TRUE(log.contains("rvmeter: ")) << item;
    }
}

TEST_F(RvMeterTest, SavedLadderWithoutAReadableItemGivesWayToTheDefault) {
    RvMeter meter;
    loadMeter(meter, R"(<rvmeter score="3"><item score="4" class="Jackpot" /></rvmeter>)");
    // A valid score is not enough: without one usable item the meter stays uninitialized, and that
    // state tells the two outcomes of this test apart.
    EXPECT_FALSE(meter.Initialized());
    EXPECT_EQ(meter.MaxScore(), 0);

    mDisk->put("/data/savedata", R"(<?xml version="1.0" encoding="utf-8"?>
<data><user name="default" /><rvmeter score="3"><item score="4" class="Jackpot" /></rvmeter></data>)");
    // Through the whole game load the same damaged section ends in the default ladder. Its gold of
    // 150 differs from the 999 used when the attribute is absent, so the value came from that
    // ladder.
    Game::load();
    ASSERT_TRUE(RvMeter::Inst().Initialized());
    EXPECT_EQ(RvMeter::Inst().MaxScore(), 8);
    EXPECT_EQ(RvMeter::Inst().GoldForAds(), 150);
}

TEST_F(RvMeterTest, DisabledMeterLoadsNothingAndAnswersZero) {
    // Switched off before either load, since both the default and a saved section must be refused.
    RvMeter::ENABLED = false;
    RvMeter meter;
    meter.loadDefault();
    loadMeter(meter, ladder({2, 5}, 3));
    EXPECT_FALSE(meter.Initialized());
    EXPECT_EQ(meter.Score(), 0);
    EXPECT_EQ(meter.MaxScore(), 0);
    EXPECT_EQ(meter.getReachedRewardCount(), 0);
    EXPECT_EQ(meter.ProgressScale01(), 0.0f);
    // Score and top are both 0 and no item is unclaimed, so a plain comparison would call this
    // meter complete; being uninitialized has to rule that out.
    EXPECT_FALSE(meter.Complete());
}

TEST_F(RvMeterTest, ShippedDefaultLadderIsReadableAndAscending) {
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/assets/rv_meter_default.xml");
    ASSERT_TRUE(in) << "assets/rv_meter_default.xml";
    std::ostringstream text;
    text << in.rdbuf();
    // Must exist before the load, as it has to catch the messages logged for dropped items.
    // Without this check a damaged shipped item would vanish silently and the order test would
    // still pass.
    engine::LogCapture log;
    RvMeter meter;
    meter.loadDefaultFromText(text.str());
    ASSERT_TRUE(meter.Initialized());
    EXPECT_FALSE(log.contains("rvmeter: ")) << log.text();
    // Strictly ascending: two rungs with the same score fail.
    for (size_t i = 1; i < meter.Items().size(); ++i)
        EXPECT_LT(meter.Items()[i - 1]->Score(), meter.Items()[i]->Score());
}

TEST_F(RvMeterTest, CountingRewardsAddAndSaturate) {
    RvMeter meter;
    loadMeter(meter, R"(<rvmeter>
        <item score="1" class="FreeMultiplier" amount="2" /><item score="2" class="FreeSkip" amount="3" />
        <item score="3" class="HardMode" /></rvmeter>)");
    Game::FreeMultipliers = 1;
    // One below the limit, so adding 3 must stop at the largest int instead of wrapping to a
    // negative count.
    Game::FreeSkips = std::numeric_limits<int>::max() - 1;
    // The meter's score is 0 here, so give() itself doesn't ask whether the rung was reached or
    // claimed; that check belongs to the caller.
    for (const auto& item : meter.Items())
        item->give();
    EXPECT_EQ(Game::FreeMultipliers, 3);
    EXPECT_EQ(Game::FreeSkips, std::numeric_limits<int>::max());
    EXPECT_TRUE(Game::HardmodeAvailable);
    // The reward makes hard mode available but doesn't switch it on.
    EXPECT_FALSE(Game::Hardmode);
}

TEST_F(RvMeterTest, NoAdsPaysItsBonusOnlyWhenAdsWereStillOn) {
    std::vector<int> changes;
    // Records each notification, so a second give() that announced even a change of 0 would be
    // noticed.
    auto connection = Game::OnGoldChanged.subscribe([&](int diff) { changes.push_back(diff); });
    RvRewardNoAds reward;
    reward.give();
    reward.give();
    EXPECT_TRUE(Game::NoAds);
    EXPECT_EQ(Game::User().Gold(), RvRewardNoAds::BONUS_GOLD);
    EXPECT_EQ(changes, std::vector<int>{RvRewardNoAds::BONUS_GOLD});
}

TEST_F(RvMeterTest, SecretRewardsRevealHiddenPicturesOfTheCurrentSecretCollection) {
    User::Museum& secret = Game::User().SecretMuseum();
    // Leaves picture 1 as the sole hidden one, which makes the reward's choice certain.
    secret.setFogged("hidden", 0, User::FoggedState::Unfogged);
    secret.setFogged("hidden", 2, User::FoggedState::Unfogged);

    RvRewardSecretPainting painting(2);
    ASSERT_NE(painting.getPictureDesc(), nullptr);
    EXPECT_EQ(painting.getPictureDesc()->Path(), "gfx/s_2");
    painting.give(); // only one picture is hidden: it opens and the second pass stops
    // A rewarded picture becomes Opened, while those already Unfogged keep their state. Giving
    // also selects the picture and makes the secret museum current.
    EXPECT_EQ(secret.getFogged("hidden", 1), User::FoggedState::Opened);
    EXPECT_EQ(secret.getFogged("hidden", 0), User::FoggedState::Unfogged);
    EXPECT_EQ(secret.getSelected("hidden"), 1);
    EXPECT_EQ(Game::User().CurrentMuseumId(), "mainsecret");
    // Nothing hidden is left, so there is no picture to offer and callers must expect null.
    EXPECT_EQ(painting.getPictureDesc(), nullptr);

    // Hides two pictures again and leaves the third Unfogged, to show that the collection reward
    // opens the hidden ones and doesn't touch the rest.
    secret.setFogged("hidden", 0, User::FoggedState::Closed);
    secret.setFogged("hidden", 1, User::FoggedState::Closed);
    RvRewardSecretCollection collection;
    collection.give();
    EXPECT_EQ(secret.getFogged("hidden", 0), User::FoggedState::Opened);
    EXPECT_EQ(secret.getFogged("hidden", 1), User::FoggedState::Opened);
    EXPECT_EQ(secret.getFogged("hidden", 2), User::FoggedState::Unfogged);
}

TEST_F(RvMeterTest, TitlesUseTheSingularKeyForOneAndFillInLargerAmounts) {
    // The singular text carries no number; larger amounts are filled into the other key's text.
    EXPECT_EQ(RvRewardFreeSkip(1).Title(), "Free skip");
    EXPECT_EQ(RvRewardFreeSkip(3).Title(), "3 free skips");
    // A key with no text shows itself.
    EXPECT_EQ(RvRewardNoAds().Title(), "rvmeter.noads");
}

TEST_F(RvMeterTest, GameSaveAndLoadCarryTheMeterSection) {
    ASSERT_TRUE(RvMeter::Inst().Initialized()); // the default ladder of a new player
    RvMeter::Inst().progress();
    RvMeter::Inst().Items()[0]->setClaimed(true);
    RvMeter::Inst().incAdsCounter();
    Game::save();
    const std::string saved = mDisk->content("/data/savedata").value_or("");
    EXPECT_NE(saved.find("<rvmeter score=\"1\" gold_for_ads=\"150\""), std::string::npos) << saved;

    // Clears the shared meter, so the values checked below can have come just from the save file.
    RvMeter::Inst().reset();
    ASSERT_TRUE(Game::load());
    EXPECT_EQ(RvMeter::Inst().Score(), 1);
    // The clock has not moved since the increment, so the saved count still belongs to today and
    // isn't read as 0.
    EXPECT_EQ(RvMeter::Inst().getAdsCounter(), 1);
    ASSERT_EQ(RvMeter::Inst().Items().size(), 2u);
    EXPECT_TRUE(RvMeter::Inst().Items()[0]->Claimed());
}
