// The whole game run as a player would: the real binary, headless, with its bot playing from a
// fresh data folder. The save file it leaves is read back with the game's own loader, so what
// is checked is what the next start of the game would see.
#include "BotRun.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using e2e::autoplay;
using e2e::BotRun;
using e2e::loadSave;

namespace {

int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

class AutoplayRunTest : public e2e::BotRunTest {};

} // namespace

TEST_F(AutoplayRunTest, BotRestoresTheFirstPicturesAndTheSaveFileShowsThem) {
    const BotRun first = autoplay(mDir, 1500);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_TRUE(fs::exists(mDir / "savedata")) << first.log;
    const int finished = count(first.log, "Analytics level_finished: ");
    ASSERT_GE(finished, 2) << first.log;
    // The last level may be whole but not yet collected when the run stops.
    const int restored = count(first.log, " restored in ");
    EXPECT_GE(restored, finished);
    EXPECT_LE(restored, finished + 1);

    loadSave(mDir);
    User& user = Game::User();
    EXPECT_EQ(user.TotalProgress(), finished);
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(static_cast<int>(main->PictureArray().size()), finished);
    // The first pictures of the world, in order, hang restored; each paid at least its cost.
    int costs = 0;
    for (int i = 0; i < finished; ++i) {
        const Config::PictureDesc* picture = main->PictureArray()[static_cast<size_t>(i)];
        SCOPED_TRACE(picture->Path());
        EXPECT_GE(user.MainMuseum().getFrame(picture->CollectionId(), picture->IndexInCollection()),
                  1);
        costs += picture->Cost();
    }
    const Config::PictureDesc* next = main->PictureArray()[static_cast<size_t>(finished)];
    EXPECT_EQ(user.MainMuseum().getFrame(next->CollectionId(), next->IndexInCollection()), 0);
    EXPECT_GE(user.Gold(), costs);

    // A second run on the same folder goes on from the saved progress.
    const BotRun second = autoplay(mDir, 900);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    const int more = count(second.log, "Analytics level_finished: ");
    EXPECT_GE(more, 1) << second.log;
    loadSave(mDir);
    EXPECT_EQ(Game::User().TotalProgress(), finished + more);
}

TEST_F(AutoplayRunTest, BotGetsThroughTheFirstBossPictureOnItsFourBoards) {
    const BotRun run = autoplay(mDir, 15000);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(count(run.log, "made no progress"), 0) << run.log;

    loadSave(mDir);
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    ASSERT_NE(main, nullptr);
    const Config::PictureDesc* boss = nullptr;
    for (const Config::PictureDesc* picture : main->PictureArray())
        if (picture->IsBoss()) {
            boss = picture;
            break;
        }
    ASSERT_NE(boss, nullptr);
    SCOPED_TRACE(boss->Path());
    EXPECT_GE(Game::User().MainMuseum().getFrame(boss->CollectionId(), boss->IndexInCollection()),
              1)
        << "total progress " << Game::User().TotalProgress();
    // The first pictures hide secret keys; the bot taps them as a player would.
    EXPECT_GE(Game::User().TotalKeyCount(), 1);
}

TEST_F(AutoplayRunTest, ThreeKeysLeadTheBotIntoTheChestRoomAndItsPrizesAreSaved) {
    const BotRun run = autoplay(mDir, 6000);
    ASSERT_EQ(run.exitCode, 0);
    const size_t room = run.log.find("scene loaded: chests");
    ASSERT_NE(room, std::string::npos) << run.log;
    const std::string visit = run.log.substr(room);
    EXPECT_EQ(count(visit.substr(0, visit.find("scene loaded: gallery")), "autoplay: open chest"),
              3);
    EXPECT_NE(visit.find("scene loaded: gallery"), std::string::npos);
    // The gift box filled on the way, at the levels whose gift score rose.
    EXPECT_GE(count(run.log, "gift box: "), 3);

    loadSave(mDir);
    const User& user = Game::User();
    EXPECT_EQ(user.ChestRoomIndex(), 1);
    // The first room's top prize is the second chest opened: one frame won, the rest gold.
    EXPECT_EQ(user.getUnlockedFrameCount(), 1);
    EXPECT_GT(user.Gold(), 0);
}

TEST_F(AutoplayRunTest, BotAnswersTheConsentScreenOnceAtSixtyFramesASecond) {
    // The screen fades in for about a second: the bot must wait for its buttons rather than
    // go round it, or the answer is never recorded and every run starts on it again.
    const BotRun first = autoplay(mDir, 300, "0.016667");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_EQ(count(first.log, "scene loaded: gdpr"), 1) << first.log;
    EXPECT_EQ(count(first.log, "autoplay: tap agree_button"), 1) << first.log;
    EXPECT_TRUE(fs::exists(mDir / "consent_answered"));

    const BotRun second = autoplay(mDir, 120, "0.016667");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(count(second.log, "scene loaded: gdpr"), 0) << second.log;
}
