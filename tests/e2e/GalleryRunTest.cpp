// A returning player's run of the real binary, headless, with its bot: the game opens in the
// museum, the bot presses Play as a player would, restores the next picture and comes back to
// the gallery, where the new picture makes its entrance in its frame.
#include "BotRun.h"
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
using e2e::loadSave;

namespace {

std::string runBot(const fs::path& dataDir, int frames) {
    const e2e::BotRun run = e2e::autoplay(dataDir, frames, "0.0333", 11);
    EXPECT_EQ(run.exitCode, 0);
    return run.log;
}

// Position of `needle` in `text` at or after `from`, npos when absent.
size_t after(const std::string& text, const std::string& needle, size_t from) {
    return from == std::string::npos ? std::string::npos : text.find(needle, from);
}

class GalleryRunTest : public e2e::BotRunTest {};

} // namespace

TEST_F(GalleryRunTest, AReturningPlayerStartsInTheMuseumPlaysAndComesBackToTheNewPicture) {
    // A first session: consent, then the first picture or two.
    runBot(mDir, 600);
    loadSave(mDir);
    const int before = Game::User().TotalProgress();
    ASSERT_GE(before, 1);
    // The player has looked round the frame shop once, so the hand-back flies on to the new
    // picture instead of offering the shop.
    Game::User().incEnterShopCount();
    Game::save();
    Game::resetForTests();

    const std::string log = runBot(mDir, 1500);
    // Straight into the museum, not the level.
    const size_t init = log.find("scene loaded: init");
    ASSERT_NE(init, std::string::npos) << log;
    const size_t first = log.find("scene loaded: ", init + 1);
    ASSERT_EQ(log.compare(first, 21, "scene loaded: gallery"), 0) << log;
    // Play, a level, back to the gallery, and the restored picture's entrance.
    size_t at = after(log, "autoplay: tap play_button", first);
    at = after(log, "gallery: play", at);
    at = after(log, "Analytics level_finished: ", at);
    at = after(log, "scene loaded: gallery", at);
    at = after(log, " appears", at);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("opening the frame shop"), std::string::npos);

    loadSave(mDir);
    User& user = Game::User();
    EXPECT_GT(user.TotalProgress(), before);
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    ASSERT_NE(main, nullptr);
    const Config::PictureDesc* played = main->PictureArray()[static_cast<size_t>(before)];
    EXPECT_GE(user.MainMuseum().getFrame(played->CollectionId(), played->IndexInCollection()), 1);
}
