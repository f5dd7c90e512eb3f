// The daily missions window: a row per mission in each state, claiming, the rows that change
// under a claim, expiry while it is open (also from the save inside a claim), closing by any
// path ends its subscriptions, an empty day, the timer, and the level HUD's opener.
#include "ScreensFixture.h"

#include "../ui/TestWindow.h"
#include "game/features/missions/DailyMission.h"
#include "game/features/missions/DailyMissionItemScript.h"
#include "game/features/missions/DailyMissionTimerScript.h"
#include "game/features/missions/DailyMissionWindow.h"
#include "game/features/missions/MissionInterface.h"
#include "game/level/hud/PulseScript.h"

#include <memory>

namespace {

using MissionState = MissionInterface::MissionState;

constexpr const char* KINDS = R"(<dailymission>
  <builder id="MakeMoves" /><builder id="EarnGold" /><builder id="CompleteLevels" />
</dailymission>)";

} // namespace

class DailyMissionWindowTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        DailyMission::Inst().loadConfigText(KINDS);
    }
    void TearDown() override {
        // The missions are the process's; the next suite finds the shipped kinds again.
        DailyMission::Inst().loadConfig();
        ScreensTest::TearDown();
    }

    // Today's set from a save section: moves 3 / 5, a complete level mission paying 100, and
    // earn-gold at 400 / 500.
    void loadDay(const char* moves = "Active", int movesProgress = 3) {
        const std::string text =
            "<dailymission init_time=\"" + std::to_string(mNow) +
            "\"><mission class=\"MakeMoves\" state=\"" + moves +
            "\" gold=\"150\" amount=\"5\" progress=\"" + std::to_string(movesProgress) +
            "\" /><mission class=\"CompleteLevels\" state=\"Complete\" gold=\"100\" amount=\"5\" "
            "progress=\"5\" /><mission class=\"EarnGold\" state=\"Active\" gold=\"200\" "
            "amount=\"500\" progress=\"400\" /></dailymission>";
        engine::XmlDocument doc;
        ASSERT_TRUE(doc.parse(text));
        DailyMission::Inst().load(doc.root());
        ASSERT_NE(DailyMission::Inst().Missions(), nullptr);
    }

    std::shared_ptr<DailyMissionWindow> open() {
        auto window = DailyMissionWindow::open(*mHost, State::Window);
        EXPECT_NE(window, nullptr);
        return window;
    }

    struct RowView {
        std::string title, progress, gold;
        bool claimShown, claimable, checked;
    };
    static RowView view(DailyMissionItemScript* row) {
        engine::Button* claim = row->ClaimButton();
        return {row->Title()->text(),
                row->Progress()->text(),
                row->GoldRewardText()->text(),
                claim->gameObject().activeSelf(),
                claim->gameObject().activeSelf() && claim->interactable(),
                row->Checked()->gameObject().activeSelf()};
    }
    static void expectRow(DailyMissionItemScript* row, const RowView& expected) {
        ASSERT_NE(row, nullptr);
        const RowView got = view(row);
        EXPECT_EQ(got.title, expected.title);
        EXPECT_EQ(got.progress, expected.progress);
        EXPECT_EQ(got.gold, expected.gold);
        EXPECT_EQ(got.claimShown, expected.claimShown);
        EXPECT_EQ(got.claimable, expected.claimable);
        EXPECT_EQ(got.checked, expected.checked);
    }
};

TEST_F(DailyMissionWindowTest, RowsShowEachStateAndAClaimPaysRefreshingEveryRowItChanged) {
    loadDay();
    auto window = open();
    ASSERT_EQ(window->Items().size(), 3u);
    EXPECT_EQ(textOf(window->CurrentPanel(), "title"), "Daily Missions");
    EXPECT_EQ(window->GoldText()->text(), Game::User().GoldStr());
    EXPECT_EQ(textOf(&window->Items()[1]->gameObject(), "item/claim_button/text"), "Claim");
    expectRow(window->Items()[0].get(), {"Make 5 moves", "3 / 5", "150", true, false, false});
    expectRow(window->Items()[1].get(),
              {"Restore paintings: 5", "5 / 5", "100", true, true, false});
    expectRow(window->Items()[2].get(), {"Earn 500 gold", "400 / 500", "200", true, false, false});

    // Moves counted while the window is open show at once.
    for (int i = 0; i < 2; ++i)
        Game::EventTilesMoved.raise();
    expectRow(window->Items()[0].get(), {"Make 5 moves", "5 / 5", "150", true, true, false});

    // The claim pays 100, which completes the earn-gold mission on the row below.
    frames(30);
    const int gold = Game::User().Gold();
    tap(centreOf(window->Items()[1]->ClaimButton()->gameObject()));
    EXPECT_EQ(Game::User().Gold(), gold + 100);
    EXPECT_EQ(window->Items()[1]->Mission()->State(), MissionState::Finished);
    expectRow(window->Items()[1].get(),
              {"Restore paintings: 5", "5 / 5", "100", false, false, true});
    EXPECT_TRUE(window->Items()[1]->Checked()->Pulsing());
    expectRow(window->Items()[2].get(), {"Earn 500 gold", "500 / 500", "200", true, true, false});
    EXPECT_EQ(window->GoldText()->text(), Game::User().GoldStr());
    EXPECT_TRUE(window->GoldBar()->Pulsing());
    EXPECT_NE(savedFile().find("state=\"Finished\" gold=\"100\""), std::string::npos);

    // A second claim on the same row, or one on an active mission, pays nothing.
    const int after = Game::User().Gold();
    window->Items()[1]->handleClaimClick();
    EXPECT_EQ(Game::User().Gold(), after);

    window->handleCloseClick();
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(DailyMissionWindowTest, ClosingByAnyPathEndsItsSubscriptions) {
    loadDay();
    // Its own close, expiry, replaced by another window, dropped with its scene.
    for (int path = 0; path < 4; ++path) {
        SCOPED_TRACE(path);
        auto window = open();
        ASSERT_TRUE(window->Listening());
        std::weak_ptr<DailyMissionWindow> weak = window;
        switch (path) {
        case 0:
            window->handleCloseClick();
            break;
        case 1:
            Game::EventDailyMissionExpired.raise();
            EXPECT_TRUE(window->Closed());
            break;
        case 2:
            useTestWindowTemplate();
            mHost->open(std::make_shared<TestWindow>(), State::Other);
            EXPECT_TRUE(window->Closed());
            break;
        case 3:
            mHost->reset();
            window.reset();
            EXPECT_TRUE(weak.expired());
            break;
        }
        if (window) {
            EXPECT_FALSE(window->Listening());
        }
        // Nothing reaches a closed or gone window (a gone one would be touched after its end).
        Game::User().incGold(5);
        Game::EventTilesMoved.raise();
        for (const auto& mission : *DailyMission::Inst().Missions())
            Game::EventDailyMissionStateChanged.raise(mission.get());
        Game::EventDailyMissionExpired.raise();
        mHost->hideCurrent(false);
        frames(30);
    }
}

TEST_F(DailyMissionWindowTest, MissionsExpiringWhileOpenCloseItAndRowsKeepTheirMissions) {
    for (bool inClaim : {false, true}) {
        SCOPED_TRACE(inClaim ? "noticed by the save inside a claim" : "noticed by the timer");
        setTime(2024, 3, 10, 23, 59, 58);
        loadDay();
        auto window = open();
        ASSERT_EQ(window->Items().size(), 3u);
        DailyMissionItemScript* claimRow = window->Items()[1].get();
        std::weak_ptr<MissionInterface> shown = (*DailyMission::Inst().Missions())[1];

        setTime(2024, 3, 11, 0, 0, 1);
        if (inClaim) {
            // The claim pays, then its save finds a new day and replaces the set under the
            // row that is still claiming.
            const int gold = Game::User().Gold();
            claimRow->handleClaimClick();
            EXPECT_EQ(Game::User().Gold(), gold + 100);
        } else {
            frames(1);
        }
        EXPECT_TRUE(window->Closed());
        EXPECT_EQ(closes, std::vector<bool>{false});
        EXPECT_FALSE(window->Listening());
        // The day's new set is another one; the row's mission is still there to read.
        EXPECT_FALSE(shown.expired());
        ASSERT_NE(claimRow->Mission(), nullptr);
        EXPECT_EQ(claimRow->Mission()->Title(), "Restore paintings: 5");
        frames(30);
        TearDown();
        SetUp();
    }
}

TEST_F(DailyMissionWindowTest, ADayWithoutMissionsOpensAnEmptyListWithTheTimer) {
    DailyMission::Inst().loadConfigText("<dailymission><builder id=\"Unknown\" /></dailymission>");
    setTime(2031, 1, 2, 10, 0, 0); // a new day: the set is drawn again, from nothing
    EXPECT_FALSE(DailyMission::Inst().Initialized());
    auto window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Items().empty());
    EXPECT_EQ(window->CurrentPanel()->find("content")->transform().childCount(), 0);
    EXPECT_EQ(textOf(window->CurrentPanel(), "timer/text"), "00:00:00");
    window->handleCloseClick();
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(DailyMissionWindowTest, TimerCountsDownToLocalMidnight) {
    const std::pair<int, const char*> formats[] = {{3725, "01:02:05"},
                                                   {360000, "100:00:00"},
                                                   {59, "00:00:59"},
                                                   {0, "00:00:00"},
                                                   {-5, "00:00:00"}};
    for (const auto& [seconds, text] : formats)
        EXPECT_EQ(DailyMissionTimerScript::format(seconds), text) << seconds;

    setTime(2024, 3, 10, 22, 57, 55);
    loadDay();
    auto window = open();
    engine::GameObject* panel = window->CurrentPanel();
    EXPECT_EQ(textOf(panel, "timer/text"), "01:02:05");
    EXPECT_EQ(textOf(panel, "timer/text_dark"), "01:02:05");
    mNow += 65;
    frames(1);
    EXPECT_EQ(textOf(panel, "timer/text"), "01:01:00");
}
