// Building a level from content that may be missing: the picture's image and the secret
// museum the level's gift would come from.
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/core/TextureLoader.h"
#include "game/features/giftbox/PictureGiftIconScript.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/hud/HardLevelWindow.h"
#include "game/ui/UIShowHide.h"
#include "sdk/Services.h"
#include "sdk/remoteconfig/FakeRemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Plays whole levels through the fixture and checks what a start leaves behind when content is
// missing, damaged or prefetched, and when notices, skips, the HUD or remote settings come into
// play. The tests share global state (game, in-memory resources, screen size), so each sets its
// content and progress before loading the scene, because the start reads them. Tests that loop
// over cases call SetUp and TearDown by hand to begin each case afresh; gtest's own pair still
// runs around the body, so the fixture must bear both calls twice in a row.
class GameScriptSetupTest : public GameScriptFixture {
  protected:
    // The state read again from another configuration.
    static void useConfig(const std::string& config) {
        // Reset first, then the new text, then the init that reads it. Callers add progress after
        // this call, as it belongs to the state being rebuilt.
        Game::resetForTests();
        engine::Resources::setMemory("config", config);
        Game::checkInit();
    }

    // The boss level (the third picture, twenty restored), started before so no notice comes
    // up, on the reference phone with the camera flown to its first board.
    void zoomOnBossBoard() {
        for (int i = 0; i < 20; ++i)
            Game::User().incTotalProgress();
        selectPicture(2);
        Game::User().MainMuseum().setLevelStarted("first", 2, true);
        // Set before the scene loads, so that the camera and the HUD are laid out for this size.
        engine::Screen::setSize(540, 960);
        engine::SceneManager::loadScene("main3d");
        // A failed ASSERT only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(stepUntil([this] { return board() && !level()->TouchLocked(); }));
        // Touches are accepted before the picture has surely come to rest; the extra seconds keep
        // screen positions from shifting while they are measured.
        stepSeconds(4.0f);
    }
};

TEST_F(GameScriptSetupTest, MissingOrDamagedPictureIsLoggedAndThePlaceholderIsPlayed) {
    for (const char* damaged : {"", "not a jpeg at all"}) {
        SCOPED_TRACE(*damaged ? "damaged image" : "missing image");
        SetUp();
        // Only the second case supplies bytes; the first leaves the file out altogether.
        if (*damaged)
            engine::Resources::setMemory("gfx/jpg/test_one.jpg", damaged);
        engine::LogCapture log;
        startLevel();
        // Exactly one line for the whole level, not one for each of the twelve tiles.
        EXPECT_EQ(
            log.count("level: picture gfx/test_one could not be loaded; a placeholder is shown"),
            1);
        ASSERT_NE(board(), nullptr);
        ASSERT_EQ(board()->Tiles().size(), 12u);
        TileScript* tile = board()->Tiles()[0].get();
        ASSERT_NE(tile->Material(), nullptr);
        const auto& texture = tile->Material()->mainTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name(), "placeholder picture");
        // Still a level: a drag moves the column.
        arrange({1, 0, 2}, {1, 0, 3, 2});
        // Columns 1 0 2 become 0 1 2. The rows stay at 1 0 3 2, so the drag orders the columns
        // without finishing the board.
        dragCells(0, 1, 1, 0);
        EXPECT_EQ(columnOrder(*board()), (std::vector<int>{0, 1, 2}));
        TearDown();
    }
}

// The next level's picture is decoded while this one plays; the next level plays that decode,
// not a second read of the file, and a prefetched file that cannot be read still ends in the
// logged placeholder.
TEST_F(GameScriptSetupTest, NextPictureIsPrefetchedAndPlayedByTheNextLevel) {
    // Binary mode matters: a platform that translates line ends would alter the JPEG's bytes.
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/tests/game/core/data/tiny.jpg",
                     std::ios::binary);
    std::ostringstream jpeg;
    jpeg << in.rdbuf();
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged image" : "good image");
        SetUp();
        // Must be in place before the first level starts, since that start sets off the prefetch
        // of the second picture.
        engine::Resources::setMemory("gfx/jpg/test_two.jpg",
                                     damaged ? "not a jpeg at all" : jpeg.str());
        startLevel();
        // Holds for the damaged bytes too: being prefetched does not mean that the decode
        // succeeded.
        EXPECT_TRUE(TextureLoader::isPrefetched("gfx/test_two"));
        // Replaced after the prefetch: only the prefetched decode can show the 4x2 picture.
        engine::Resources::setMemory("gfx/jpg/test_two.jpg", damaged ? "" : "gone");
        selectPicture(1);
        // Opened after the first level has started, so the counts below belong to the second level
        // alone.
        engine::LogCapture log;
        startLevel();
        ASSERT_NE(board(), nullptr);
        const auto& texture = board()->Tiles()[0]->Material()->mainTexture();
        ASSERT_NE(texture, nullptr);
        const char* fallback =
            "level: picture gfx/test_two could not be loaded; a placeholder is shown";
        if (damaged) {
            // The bytes were bad since the first level, yet the decode error is heard when the
            // second level takes up the prefetched picture.
            EXPECT_TRUE(log.contains("texture gfx/jpg/test_two.jpg: cannot decode"));
            EXPECT_EQ(log.count(fallback), 1);
            EXPECT_EQ(texture->name(), "placeholder picture");
        } else {
            EXPECT_EQ(log.count(fallback), 0);
            EXPECT_EQ(texture->width(), 4);
            EXPECT_EQ(texture->height(), 2);
        }
        TearDown();
    }
}

TEST_F(GameScriptSetupTest, GiftIconNeedsTheSecretMuseumWithACurrentCollection) {
    const std::string full = level_test::CONFIG;
    const size_t secretAt = full.find("  <museum id=\"mainsecret\">");
    // Searching from secretAt skips the end tags of earlier museums. The added length, 9 for the
    // tag and 1 for the line break, moves the offset past the element, so the cut leaves no stray
    // line.
    const size_t secretEnd = full.find("</museum>", secretAt) + std::string("</museum>\n").size();
    ASSERT_NE(secretAt, std::string::npos);
    const std::string withoutSecret = full.substr(0, secretAt) + full.substr(secretEnd);
    const std::string emptySecret =
        full.substr(0, secretAt) + "  <museum id=\"mainsecret\" />\n" + full.substr(secretEnd);
    struct Case {
        const char* name;
        // A reference, not a copy: the three strings are named locals that outlive the loop.
        const std::string& config;
        bool icon;
    };
    const Case cases[] = {
        {"secret museum with a fogged picture", full, true},
        {"no secret museum", withoutSecret, false},
        {"secret museum without collections", emptySecret, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useConfig(c.config);
        // The fourth picture's gift score is 100: this level's gift is a secret picture.
        for (int i = 0; i < 3; ++i)
            Game::User().incTotalProgress();
        // Same score in all three cases, so a missing icon can only come from the museum
        // configuration.
        ASSERT_EQ(Game::CurrentGiftScore(), 100);
        startLevel();
        PictureGiftIconScript* icon = hud()->PictureGift();
        EXPECT_EQ(icon != nullptr, c.icon);
        if (icon) {
            EXPECT_FALSE(icon->gameObject().activeSelf()); // hidden until the box opens
        }
        // Without a gift to show, the level is still built.
        EXPECT_NE(board(), nullptr);
        TearDown();
    }
}

TEST_F(GameScriptSetupTest, HardLevelNoticeHoldsTheStartUntilItIsClosedOnce) {
    // Unlike in zoomOnBossBoard, the level is not marked as started, which is what brings the
    // notice up.
    for (int i = 0; i < 20; ++i)
        Game::User().incTotalProgress();
    selectPicture(2);
    engine::SceneManager::loadScene("level_test");
    ASSERT_TRUE(stepUntil([this] { return hud() != nullptr; }, 5));
    EXPECT_EQ(hud()->State(), GameUI::WindowState::HardLevel);
    auto* notice = dynamic_cast<HardLevelWindow*>(hud()->CurrentWindow());
    ASSERT_NE(notice, nullptr);
    stepSeconds(3.0f);
    EXPECT_EQ(board(), nullptr);

    // Both of its buttons close it; a second tap on the panel while it goes changes nothing.
    engine::GameObject* panel = notice->CurrentPanel();
    ASSERT_NE(panel, nullptr);
    // Tells whether the panel still exists after the first press; the raw button pointers may be
    // used only while it does.
    engine::Ref<engine::GameObject> closing(panel);
    auto* ok = panel->find("ok_button") ? panel->find("ok_button")->getComponent<engine::Button>()
                                        : nullptr;
    auto* close = panel->find("caption/close_button")
                      ? panel->find("caption/close_button")->getComponent<engine::Button>()
                      : nullptr;
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(close, nullptr);
    ok->press();
    // The state clears within the press itself, before another frame runs.
    EXPECT_EQ(hud()->State(), GameUI::WindowState::None);
    if (closing) {
        close->press();
        ok->press();
    }
    EXPECT_EQ(hud()->State(), GameUI::WindowState::None);
    ASSERT_TRUE(stepUntil([this] { return board() && !level()->TouchLocked(); }));
    EXPECT_EQ(level()->Tessellations().size(), 4u);
    EXPECT_EQ(hud()->State(), GameUI::WindowState::None);
    // Started once: the notice does not come back on the next start.
    EXPECT_TRUE(Game::User().MainMuseum().isLevelStarted("first", 2));
}

TEST_F(GameScriptSetupTest, EveryRowOfAZoomedBossBoardCanBeTouchedPastTheHud) {
    ASSERT_NO_FATAL_FAILURE(zoomOnBossBoard());
    GameScript& game = *level();
    ASSERT_EQ(game.CurrentTessellation(), 0);
    const Tessellation& b = *board();
    for (int y = 0; y < b.Height(); ++y) {
        SCOPED_TRACE(y);
        int reachable = 0;
        for (int x = 0; x < b.Width(); ++x) {
            // A cell counts when no UI element lies under its centre and the point still hits the
            // board's back plane.
            const engine::Vec2 at = screenOf(cellCentre(x, y));
            if (engine::EventSystem::raycastAll(at).empty() && game.hitBackPlane(at).has_value())
                ++reachable;
        }
        // More than half, rounded down: a row five cells wide needs at least three.
        EXPECT_GT(reachable, b.Width() / 2);
    }
}

TEST_F(GameScriptSetupTest, SkipIsOfferedOnceAfterThirtySecondsOfAnUnfinishedLevel) {
    for (bool completeFirst : {false, true}) {
        SCOPED_TRACE(completeFirst ? "completed at 20 s" : "still playing");
        SetUp();
        Game::FreeSkips = 1;
        startLevel();
        GameScript& game = *level();
        // Starting the level has already used some of its clock. If 1.5 s have passed, this steps
        // 18.5 s and lands on 20.
        stepSeconds(20.0f - Game::CurrentLevelTime);
        EXPECT_FALSE(game.SkipEnabled());
        if (completeFirst)
            game.cheatComplete();
        // 20 + 11 = 31 s, just past the thirty at which the skip is offered.
        stepSeconds(11.0f);
        if (completeFirst) {
            EXPECT_FALSE(game.SkipEnabled());
        } else {
            EXPECT_TRUE(game.SkipEnabled());
            ASSERT_NE(hud()->SkipButton(), nullptr);
            EXPECT_TRUE(hud()->SkipButton()->Visible);
        }
        TearDown();
    }
}

TEST_F(GameScriptSetupTest, ZoomedBossBoardLiesWhollyBetweenTheHudAndTheScreensEdge) {
    ASSERT_NO_FATAL_FAILURE(zoomOnBossBoard());
    GameScript& game = *level();
    const std::optional<float> hudBottom = hud()->TopControlsBottom();
    ASSERT_TRUE(hudBottom.has_value());
    // Screen y grows upwards from 0 to 960, so the HUD's lower edge must lie below the top of the
    // screen and the board below that edge.
    ASSERT_LT(*hudBottom, 960.0f);

    const Tessellation& b = *board();
    const engine::Vec2 cell = b.CellSize();
    // Row 0 is the top row. Half a cell added to its centre gives the board's outer edge, and the
    // last row is treated likewise downwards.
    const float top = screenOf(cellCentre(0, 0) + engine::Vec3(0.0f, cell.y / 2.0f, 0.0f)).y;
    const float bottom =
        screenOf(cellCentre(0, b.Height() - 1) - engine::Vec3(0.0f, cell.y / 2.0f, 0.0f)).y;
    EXPECT_LE(top, *hudBottom);
    EXPECT_GE(bottom, 0.0f);
    // Every cell can be touched: nothing of the HUD lies over any of them.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            const engine::Vec2 at = screenOf(cellCentre(x, y));
            EXPECT_TRUE(engine::EventSystem::raycastAll(at).empty());
            EXPECT_TRUE(game.hitBackPlane(at).has_value());
        }
}

TEST_F(GameScriptSetupTest, ALevelStartReportsTheCollectionNumberAndKeepsTheRemoteInterval) {
    auto remote = std::make_shared<sdk::FakeRemoteConfig>();
    remote->values = {{"inter_timer", "0.5"}, {"inter_timer2", "0"}};
    // Installed before the scene loads, so the level start already finds these values.
    sdk::Services::setRemoteConfig(remote);
    // "second" stands at position 1 of the museum and is its collection number 2.
    Game::User().MainMuseum().setUnlocked("second", true);
    Game::User().setCurrentCollectionId("second");
    engine::LogCapture log;
    engine::SceneManager::loadScene("level_test");
    step(2);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(log.count("Analytics collection_unlocked: 2"), 1) << log.text();
    // The new collection is announced first.
    ASSERT_NE(level()->GameUI(), nullptr);
    EXPECT_EQ(level()->GameUI()->State(), ::GameUI::WindowState::NewCollection);
    EXPECT_EQ(GameScript::InterTimer(), 0.5f);
    Game::AgressiveAds = true;
    // The flag switches from inter_timer to inter_timer2, and a configured zero stays zero instead
    // of giving way to a default.
    EXPECT_EQ(GameScript::InterTimer(), 0.0f);
}
