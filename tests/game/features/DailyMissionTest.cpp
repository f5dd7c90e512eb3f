// The daily missions: deriving targets and rewards, declining builders, counting through the
// gameplay events, claiming, expiry at local midnight, and the save-file section.
#include "FeaturesFixture.h"

#include "engine/core/Log.h"
#include "game/core/XUtils.h"
#include "game/features/missions/BuilderBase.h"
#include "game/features/missions/BuilderUnlockCollections.h"
#include "game/features/missions/BuilderUnlockFrames.h"
#include "game/features/missions/MissionBase.h"
#include "game/features/missions/MissionEarnGold.h"
#include "game/features/missions/MissionMakeMoves.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace {

using State = MissionInterface::MissionState;

// No builder has parameters here, so the amounts and rewards come from each kind's default ranges.
constexpr const char* ALL_KINDS = R"(<dailymission>
  <builder id="ChangeFrames" /><builder id="CompleteLevels" /><builder id="EarnGold" />
  <builder id="MakeMoves" /><builder id="UnlockCollections" /><builder id="UnlockFrames" />
</dailymission>)";

// Lists the kinds in the order of the set; a mission log without a set gives an empty list.
std::vector<std::string> kinds(const DailyMission& daily) {
    std::vector<std::string> result;
    if (daily.Missions())
        for (const auto& m : *daily.Missions())
            result.push_back(m->Kind());
    return result;
}

// The pointer belongs to the set inside `daily`. It must be fetched again after the set is redrawn
// or loaded, and it is null when the kind was not drawn.
MissionInterface* find(const DailyMission& daily, const std::string& kind) {
    if (daily.Missions())
        for (const auto& m : *daily.Missions())
            if (m->Kind() == kind)
                return m.get();
    return nullptr;
}

void loadSection(DailyMission& daily, const std::string& text) {
    // The parsed text lives until load() has returned, which is as long as its root is needed.
    ParsedSection parsed(text);
    daily.load(parsed.root());
}

} // namespace

class DailyMissionTest : public FeaturesFixture {
  protected:
    int64_t today() const { return mNow; }
};

TEST_F(DailyMissionTest, LerpMinMaxGivesWholeStridesOfAtLeastOne) {
    struct Case {
        const char* range; // the "amount" parameter, or none for the defaults 100..200
        float t;
        int stride;
        int expected;
    };
    // The value is taken between the two ends, divided by the stride, rounded to a whole number of
    // strides and raised to at least one. For "0,4" at 1.0 with stride 5 that is 0.8 strides, so 1
    // and a result of 5; at 0.0 it is 0 strides, raised to 1. A t outside 0 to 1 is held at the
    // nearer end, a reversed range is followed as written, and a range that is not two numbers
    // gives way to the defaults.
    const Case cases[] = {
        {nullptr, 0.0f, 10, 100},
        {nullptr, 1.0f, 10, 200},
        {nullptr, 0.5f, 10, 150},
        {nullptr, -3.0f, 10, 100},
        {nullptr, 7.0f, 10, 200},
        {"0,4", 0.0f, 5, 5},
        {"0,4", 1.0f, 5, 5},
        {"0,50", 0.5f, 10, 20}, // 2.5 strides: to the even 2
        {"0,70", 0.5f, 10, 40}, // 3.5 strides: to the even 4
        {" 300 , 500 ", 0.25f, 50, 350},
        {"500,300", 1.0f, 50, 300},
        {"oops", 1.0f, 10, 200},
        {"1,2,3", 0.0f, 10, 100},
    };
    for (const Case& c : cases) {
        DailyMission::Parameters parameters;
        if (c.range)
            parameters["amount"] = c.range;
        EXPECT_EQ(BuilderBase::lerpMinMax("amount", parameters, c.t, c.stride, 100, 200),
                  c.expected)
            << (c.range ? c.range : "defaults") << " t=" << c.t;
    }
    engine::LogCapture log;
    // The result is not needed here; the call is made for its log line, which names the parameter
    // with the bad range.
    BuilderBase::lerpMinMax("gold", {{"gold", "x"}}, 0.0f, 50, 100, 300);
    EXPECT_TRUE(log.contains("dailymission: bad gold range"));
}

TEST_F(DailyMissionTest, MakeMovesTargetAndRewardGrowTogether) {
    auto builder = DailyMission::createBuilder("MakeMoves");
    ASSERT_NE(builder, nullptr);
    // The same t drives both values, so a longer task pays more: 100 moves for 150 gold at 0 and
    // 200 moves for 300 at 1.
    auto low = builder->build({}, 0.0f);
    auto high = builder->build({}, 1.0f);
    EXPECT_EQ(low->Amount(), 100);
    EXPECT_EQ(low->Gold(), 150);
    EXPECT_EQ(high->Amount(), 200);
    EXPECT_EQ(high->Gold(), 300);
    EXPECT_EQ(high->Kind(), "MakeMoves");
    EXPECT_EQ(high->Title(), "Make 200 moves");
    // Unknown kinds give null from both factories, so callers must check before use.
    EXPECT_EQ(DailyMission::createBuilder("Dance"), nullptr);
    EXPECT_EQ(DailyMission::createMission("Dance"), nullptr);
}

TEST_F(DailyMissionTest, UnlockBuildersDeclineTargetsThePlayerCannotReach) {
    User& user = Game::User();
    // Of the styles 4 to 30 only 9 stays locked, so a mission to unlock two cannot be finished.
    for (int style = 4; style <= 30; ++style)
        user.setFrame(style, style != 9, false); // one locked style left
    BuilderUnlockFrames frames;
    // Equal ends fix the amount whatever t is, which puts the target exactly at or just past what
    // is left.
    EXPECT_NE(frames.build({{"amount", "1,1"}}, 0.0f), nullptr);
    EXPECT_EQ(frames.build({{"amount", "2,2"}}, 0.0f), nullptr);
    // Unlocks the last style; even a target of one is now out of reach.
    user.setFrame(9, true, false);
    EXPECT_EQ(frames.build({{"amount", "1,1"}}, 0.0f), nullptr);

    // A new player has all three main collections still to enter.
    BuilderUnlockCollections collections;
    EXPECT_NE(collections.build({{"amount", "3,3"}}, 0.0f), nullptr);
    EXPECT_EQ(collections.build({{"amount", "4,4"}}, 0.0f), nullptr);
}

TEST_F(DailyMissionTest, EachKindCountsItsOwnEventWhileConnected) {
    struct Case {
        const char* kind;
        std::function<void()> raise;
        int step;
    };
    const Case cases[] = {
        {"ChangeFrames", [] { Game::EventFrameChanged.raise(); }, 1},
        {"CompleteLevels", [] { Game::EventLevelComplete.raise(); }, 1},
        {"EarnGold", [] { Game::OnGoldChanged.raise(40); }, 40},
        {"MakeMoves", [] { Game::EventTilesMoved.raise(); }, 1},
        {"UnlockCollections", [] { Game::EventCollectionUnlocked.raise(); }, 1},
        {"UnlockFrames", [] { Game::EventFrameUnlocked.raise(); }, 1},
    };
    // All six missions are connected at the same time, so each event also shows that the other
    // kinds ignore it.
    std::vector<std::unique_ptr<MissionInterface>> missions;
    for (const Case& c : cases) {
        missions.push_back(DailyMission::createMission(c.kind));
        ASSERT_NE(missions.back(), nullptr) << c.kind;
        missions.back()->connect();
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].raise();
        // In round i the missions up to i have counted and the later ones are still at 0. When
        // gold is raised at i = 2, the first two show 1, EarnGold shows 40 and the rest 0.
        for (size_t j = 0; j < missions.size(); ++j)
            EXPECT_EQ(missions[j]->Progress(), j <= i ? cases[j].step : 0)
                << cases[i].kind << " raised, " << cases[j].kind << " counted";
        missions[i]->disconnect();
        // The same event again after disconnect(): the progress must stay at one step.
        cases[i].raise();
        EXPECT_EQ(missions[i]->Progress(), cases[i].step) << cases[i].kind << " after disconnect";
    }
}

TEST_F(DailyMissionTest, GoldSpendingDoesNotCountAndProgressStopsAtTheTarget) {
    // The target comes first and the reward second: earn 1000 gold for a reward of 200.
    MissionEarnGold gold(1000, 200);
    gold.connect();
    Game::User().incGold(600);
    Game::User().decGold(500);
    // Spending is reported as -500 on the same event; it is skipped and does not lower the 600
    // already earned.
    EXPECT_EQ(gold.Progress(), 600);

    std::vector<MissionInterface*> progress;
    std::vector<State> states;
    // Subscribed after the first 600, so the lists below hold just what happens from here on.
    auto onProgress = Game::EventDailyMissionProgress.subscribe(
        [&](MissionInterface* m) { progress.push_back(m); });
    // The state is copied when the event arrives, because the mission behind the pointer goes on
    // changing.
    auto onState = Game::EventDailyMissionStateChanged.subscribe(
        [&](MissionInterface* m) { states.push_back(m->State()); });

    // 600 plus the largest int would overflow if added plainly; the progress must stop at the
    // target of 1000.
    Game::OnGoldChanged.raise(std::numeric_limits<int>::max());
    EXPECT_EQ(gold.Progress(), 1000);
    EXPECT_EQ(gold.State(), State::Complete);
    // A complete mission takes nothing more and answers 0, whatever the sign.
    EXPECT_EQ(gold.incProgress(5), 0);
    EXPECT_EQ(gold.incProgress(-5), 0);
    Game::OnGoldChanged.raise(10);
    gold.finish();
    // The second call finds the mission already Finished and raises no further state event.
    gold.finish();
    EXPECT_EQ(gold.State(), State::Finished);
    // One entry, from the jump to 1000; the later amounts changed nothing and were not reported.
    EXPECT_EQ(progress, std::vector<MissionInterface*>{&gold});
    EXPECT_EQ(states, (std::vector<State>{State::Complete, State::Finished}));

    MissionMakeMoves active(10, 50);
    active.finish(); // not complete: nothing to claim
    EXPECT_EQ(active.State(), State::Active);
}

TEST_F(DailyMissionTest, ClaimedGoldCountsTowardAnActiveEarnGoldMission) {
    MissionMakeMoves moves(2, 150);
    MissionEarnGold gold(1000, 200);
    moves.connect();
    gold.connect();
    Game::EventTilesMoved.raise();
    Game::EventTilesMoved.raise();
    ASSERT_EQ(moves.State(), State::Complete);

    // The window's claim: pay, then mark the reward taken.
    Game::User().incGold(moves.Gold());
    moves.finish();
    EXPECT_EQ(Game::User().Gold(), 150);
    EXPECT_EQ(moves.State(), State::Finished);
    EXPECT_EQ(gold.Progress(), 150);
}

TEST_F(DailyMissionTest, DrawsUpToThreeDifferentConfiguredKinds) {
    DailyMission daily;
    daily.loadConfigText(ALL_KINDS);
    // Asking Initialized() is what draws the set when there is none, so it comes before any look
    // at the missions.
    ASSERT_TRUE(daily.Initialized());
    const auto drawn = kinds(daily);
    EXPECT_EQ(drawn.size(), 3u);
    // A set drops duplicates, so a size of 3 proves that the three kinds differ.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u);
    EXPECT_EQ(daily.FinishTimestamp(), engine::Clock::toLocalSeconds({2024, 3, 11, 0, 0, 0}));
    // The fixture's clock stands at noon on 10 March, which leaves twelve hours to local midnight.
    EXPECT_EQ(daily.getSecondsRemaining(), 12 * 3600);
    for (const auto& m : *daily.Missions())
        EXPECT_EQ(m->State(), State::Active);

    // Unknown kinds and kinds the player cannot get leave fewer missions, or none.
    for (int style = 4; style <= 30; ++style)
        Game::User().setFrame(style, true, false);
    DailyMission few;
    // "Dance" is unknown, the second builder has no id, and UnlockFrames declines because every
    // style is already unlocked. MakeMoves alone is left, with its reward fixed at 500.
    few.loadConfigText(R"(<dailymission><builder id="Dance" /><builder amount="1,1" />
        <builder id="UnlockFrames" /><builder id="MakeMoves" gold="500,500" /></dailymission>)");
    ASSERT_TRUE(few.Initialized());
    EXPECT_EQ(kinds(few), std::vector<std::string>{"MakeMoves"});
    EXPECT_EQ(find(few, "MakeMoves")->Gold(), 500);

    DailyMission none;
    none.loadConfigText(R"(<dailymission><builder id="UnlockFrames" /></dailymission>)");
    // When the one configured builder declines there is no set at all, and the remaining time
    // reads 0.
    EXPECT_FALSE(none.Initialized());
    EXPECT_EQ(none.getSecondsRemaining(), 0);
}

TEST_F(DailyMissionTest, SetExpiresAtLocalMidnightAndIsRedrawn) {
    DailyMission daily;
    daily.loadConfigText(R"(<dailymission><builder id="MakeMoves" /></dailymission>)");
    // The clock moves before the first draw, so the set is made one minute before it runs out.
    setTime(2024, 3, 10, 23, 59, 0);
    ASSERT_TRUE(daily.Initialized());
    EXPECT_EQ(daily.getSecondsRemaining(), 60);
    Game::EventTilesMoved.raise();
    MissionInterface* before = find(daily, "MakeMoves");
    ASSERT_EQ(before->Progress(), 1);

    int expired = 0;
    auto onExpired = Game::EventDailyMissionExpired.subscribe([&] { ++expired; });
    setTime(2024, 3, 11, 0, 1, 0);
    // No timer is needed: the query itself notices that the day has changed, drops the old set,
    // raises the event and draws a new one, whose missions are not complete.
    EXPECT_FALSE(daily.HasCompleted());
    EXPECT_EQ(expired, 1);
    // The mission is looked up again because the set that `before` points into has been replaced.
    EXPECT_EQ(find(daily, "MakeMoves")->Progress(), 0);
    EXPECT_EQ(daily.Day(), XUtils::getDay(mNow));
    EXPECT_EQ(daily.InitTimestamp(), mNow);
    Game::EventTilesMoved.raise();
    // The redrawn missions are connected to the gameplay events without a further call.
    EXPECT_EQ(find(daily, "MakeMoves")->Progress(), 1);
    EXPECT_TRUE(daily.Initialized());
    EXPECT_EQ(expired, 1);
}

TEST_F(DailyMissionTest, SectionRoundTripsOnTheSameDayAndIsIgnoredTheNextDay) {
    DailyMission daily;
    daily.loadConfigText(ALL_KINDS);
    setTime(2024, 3, 10, 23, 59, 0);
    ASSERT_TRUE(daily.Initialized());
    auto& first = *(*daily.Missions())[0];
    // Adding the whole amount completes the first mission, so the saved section has some progress
    // to bring back.
    static_cast<MissionBase&>(first).incProgress(first.Amount());
    const std::string section =
        saveSection("dailymission", [&](engine::XmlWriter& w) { daily.save(w); });

    DailyMission read;
    read.loadConfigText(ALL_KINDS);
    loadSection(read, section);
    EXPECT_EQ(kinds(read), kinds(daily));
    EXPECT_EQ(read.InitTimestamp(), daily.InitTimestamp());
    EXPECT_TRUE(read.HasCompleted());
    // Saving what was read must give the same text again, so no value is lost or changed on the
    // way.
    EXPECT_EQ(saveSection("dailymission", [&](engine::XmlWriter& w) { read.save(w); }), section);

    setTime(2024, 3, 11, 0, 1, 0);
    DailyMission nextDay;
    nextDay.loadConfigText(R"(<dailymission><builder id="MakeMoves" /></dailymission>)");
    loadSection(nextDay, section);
    // Yesterday's section is dropped on load and no set takes its place until Initialized() is
    // asked.
    EXPECT_EQ(nextDay.Missions(), nullptr);
    ASSERT_TRUE(nextDay.Initialized());
    EXPECT_EQ(kinds(nextDay), std::vector<std::string>{"MakeMoves"});
}

TEST_F(DailyMissionTest, MissionElementsAreReadLeniently) {
    // The section has to carry today's time, or it would be ignored as expired before its missions
    // were looked at.
    const std::string initTime = std::to_string(today());
    DailyMission daily;
    loadSection(daily, "<dailymission init_time=\"" + initTime + R"(">
        <mission class="MakeMoves" state="FINISHED" gold="150" amount="100" progress="100" />
        <mission class="EarnGold" state="Active" gold="200" amount="1000" progress="1000" />
        <mission class="CompleteLevels" state="bogus" />
        <mission class="ChangeFrames" progress="lots" />
        <mission class="Dance" />
        <mission class=" " />
      </dailymission>)");
    // Three elements drop out: ChangeFrames because its progress is not a number, "Dance" as an
    // unknown kind and the blank class. A bad state is milder: CompleteLevels stays and starts as
    // Active.
    ASSERT_EQ(kinds(daily), (std::vector<std::string>{"MakeMoves", "EarnGold", "CompleteLevels"}));
    const auto& set = *daily.Missions();
    // The state's name is read without regard to case.
    EXPECT_EQ(set[0]->State(), State::Finished);
    EXPECT_EQ(set[1]->State(), State::Complete); // reached before the save
    EXPECT_EQ(set[2]->State(), State::Active);
    EXPECT_EQ(set[2]->Gold(), MissionBase::DEFAULT_GOLD);
    EXPECT_EQ(set[2]->Amount(), MissionBase::DEFAULT_AMOUNT);
    EXPECT_EQ(set[2]->Progress(), 0);
    Game::EventLevelComplete.raise(); // the read set is connected
    EXPECT_EQ(set[2]->Progress(), 1);
}

TEST_F(DailyMissionTest, SavedCountersNoMissionCanHaveKeepTheBuiltValues) {
    struct Case {
        const char* attributes;
        int gold, amount, progress;
        State state;
    };
    // Numbers that can be read but make no sense are replaced, and the mission stays. A negative
    // reward and a target of 0 or less take the defaults, a negative progress becomes 0, and 99 of
    // 10 is cut to 10, which makes the mission Complete.
    const Case cases[] = {
        {R"(gold="-500" amount="10" progress="3")", MissionBase::DEFAULT_GOLD, 10, 3,
         State::Active},
        {R"(gold="80" amount="0" progress="0")", 80, MissionBase::DEFAULT_AMOUNT, 0, State::Active},
        {R"(gold="80" amount="-4" progress="2")", 80, MissionBase::DEFAULT_AMOUNT, 2,
         State::Active},
        {R"(gold="80" amount="10" progress="-7")", 80, 10, 0, State::Active},
        {R"(gold="80" amount="10" progress="99")", 80, 10, 10, State::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        DailyMission daily;
        loadSection(daily, "<dailymission init_time=\"" + std::to_string(today()) +
                               "\"><mission class=\"MakeMoves\" state=\"Active\" " + c.attributes +
                               " /></dailymission>");
        ASSERT_EQ(kinds(daily), (std::vector<std::string>{"MakeMoves"}));
        const MissionInterface& mission = *daily.Missions()->front();
        EXPECT_EQ(mission.Gold(), c.gold);
        EXPECT_EQ(mission.Amount(), c.amount);
        EXPECT_EQ(mission.Progress(), c.progress);
        EXPECT_EQ(mission.State(), c.state);
    }
}

TEST_F(DailyMissionTest, TodaysSetWithOneMissionIsKeptSoAClaimCannotPayTwice) {
    DailyMission daily;
    daily.loadConfigText(ALL_KINDS);
    // One hour before now is 11:00 on the same day, so the section still counts.
    loadSection(daily, "<dailymission init_time=\"" + std::to_string(today() - 3600) + R"(">
        <mission class="MakeMoves" state="Finished" gold="150" amount="100" progress="100" />
        <mission class="Dance" state="Active" />
      </dailymission>)");
    ASSERT_TRUE(daily.Initialized());
    // The unknown kind is dropped and the set is not filled up or drawn again, although the
    // configuration offers six kinds. A new draw could bring the claimed mission back unclaimed.
    ASSERT_EQ(daily.Missions()->size(), 1u);
    EXPECT_EQ((*daily.Missions())[0]->State(), State::Finished);
    // Finished means the reward has been taken, so it no longer counts as completed and waiting.
    EXPECT_FALSE(daily.HasCompleted());
    // The time from the section is kept, which shows that no new set was made.
    EXPECT_EQ(daily.InitTimestamp(), today() - 3600);

    // A section with nothing readable leaves the current set alone.
    loadSection(daily, "<dailymission init_time=\"" + std::to_string(today()) +
                           R"("><mission class="Dance" /></dailymission>)");
    ASSERT_EQ(daily.Missions()->size(), 1u);
    EXPECT_EQ((*daily.Missions())[0]->Kind(), "MakeMoves");
}

TEST_F(DailyMissionTest, ShippedConfigurationOffersOnlyKnownKinds) {
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/assets/daily_mission_config.xml");
    ASSERT_TRUE(in) << "assets/daily_mission_config.xml";
    std::ostringstream text;
    text << in.rdbuf();
    // The capture starts before the configuration is loaded, so warnings from loading are caught
    // as well as those from building.
    engine::LogCapture log;
    DailyMission daily;
    daily.loadConfigText(text.str());
    // An empty configuration would skip the loop below and check nothing.
    ASSERT_FALSE(daily.BuilderParameters().empty());
    for (const auto& [kind, parameters] : daily.BuilderParameters()) {
        auto builder = DailyMission::createBuilder(kind);
        ASSERT_NE(builder, nullptr) << kind;
        // The result is ignored because a builder may decline; the call is there so that a bad
        // range shows up in the log.
        builder->build(parameters, 0.5f);
    }
    EXPECT_TRUE(daily.Initialized());
    EXPECT_FALSE(log.contains("dailymission: ")) << log.text();
}
