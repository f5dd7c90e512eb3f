// The end of a level on the headless engine: completion by play or by skip, the reward (cost
// plus found bonuses, multiplied by a video or a free multiplier), the HUD counting it and
// handing back, finishLevel recording the result once, and the scene the level leaves for.
#include "../HeldAds.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/ProgressBar.h"
#include "game/level/hud/RewardWindow.h"
#include "game/ui/UIShowHide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using engine::Vec3;

// Drives a level to its end and looks at what is left afterwards: the reward window, the player's
// gold and progress, the log and the next scene. The helpers step the engine frame by frame, at
// most 600 frames a wait, so an ending that does not come fails an assertion instead of hanging.
// Tests with a table of cases call SetUp and TearDown around each case, so that no case inherits
// gold, progress or a save from the one before.
class GameScriptCompleteTest : public GameScriptFixture {
  protected:
    // Null while there is no level, while the HUD is in another state, or when its current window
    // is of another type, so it can be polled from the first frame.
    RewardWindow* rewardWindow() const {
        GameUI* ui = hud();
        return ui && ui->State() == GameUI::WindowState::Reward
                   ? dynamic_cast<RewardWindow*>(ui->CurrentWindow())
                   : nullptr;
    }
    // Runs the ending until the reward window is up.
    RewardWindow* waitForReward() {
        // ASSERT_TRUE cannot be used in a function that returns a value, so the run goes on after
        // a timeout and callers check the pointer themselves.
        EXPECT_TRUE(stepUntil([this] { return rewardWindow() != nullptr; }, 600));
        return rewardWindow();
    }
    // Runs until the level has asked for another scene and that scene has replaced it.
    bool waitForSceneChange() {
        // level() searches the loaded scenes for a GameScript, so null means the level's scene is
        // gone. Pointers and references into the level must not be used after this returns true.
        return stepUntil([this] { return level() == nullptr; }, 600);
    }
    // An empty name stands for no active scene, so a comparison fails plainly instead of reading
    // through null.
    static std::string activeScene() {
        engine::Scene* scene = engine::SceneManager::activeScene();
        return scene ? scene->name() : std::string();
    }
};

TEST_F(GameScriptCompleteTest, PlayedLevelPaysCostPlusFoundBonusesAndLeavesForTheGallery) {
    // Created before the level starts, so the exact counts below cover the whole level.
    engine::LogCapture log;
    startLevel();
    // Hidden bonuses are drawn until both column seams are among them.
    for (int i = 0; i < 200; ++i) {
        // Each call draws afresh. The second argument of hasSecretBonus picks column seams over
        // row seams, and three columns have just the seams 0 and 1.
        board()->initSecretBonuses(5);
        if (board()->hasSecretBonus(0, true) && board()->hasSecretBonus(1, true))
            break;
    }
    // The loop may also end by running out of tries, so the condition is checked again.
    ASSERT_TRUE(board()->hasSecretBonus(0, true) && board()->hasSecretBonus(1, true));

    // Rows whole, columns 1 0 2: one drag of the first column joins both column seams.
    arrange({1, 0, 2}, {0, 1, 2, 3});
    dragCells(0, 1, 1, 0);
    GameScript& game = *level();
    ASSERT_TRUE(game.Complete());
    EXPECT_EQ(game.SecretBonusCounter(), 2);

    // Cost 100 + 2 x 25.
    RewardWindow* window = waitForReward();
    ASSERT_NE(window, nullptr);
    // The amounts come from the fixture's configuration: cost 100 for the first picture and
    // bonus_reward 25, with both column seams found.
    EXPECT_EQ(game.RewardGold(), 150);
    EXPECT_EQ(window->Reward(), 150);
    // Touches after completion change nothing.
    dragCells(0, 1, 1, 0);
    // The single move is the drag that solved the board.
    EXPECT_EQ(Game::CurrentLevelMoves, 1);

    const int goldBefore = Game::User().Gold();
    // Two presses must pay 150, not 300.
    window->handleCollectClick();
    window->handleCollectClick();
    ASSERT_TRUE(waitForSceneChange());
    EXPECT_EQ(activeScene(), "gallery");

    EXPECT_EQ(Game::User().Gold(), goldBefore + 150);
    EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 1);
    EXPECT_EQ(Game::User().TotalProgress(), 1);
    EXPECT_EQ(GalleryScript::FinishedLevel, GalleryScript::LevelFinishMode::Progress);
    EXPECT_EQ(log.count("Analytics level_complete: 1"), 1);
    EXPECT_EQ(log.count("Analytics level_finished: 1"), 1);
    // Every move-count bucket once: the first at the move, the nine above it at completion.
    EXPECT_EQ(log.count("Analytics churn: "), 10);
    EXPECT_EQ(log.count("Analytics churn: Churn:Level_1:1-4"), 1);
    EXPECT_EQ(log.count("Analytics churn: Churn:Level_1:100+"), 1);

    // The save file shows it: read back into a fresh state.
    ASSERT_TRUE(saveFile().has_value());
    // Drops the state in memory, so the values compared next can only come from the file.
    Game::resetForTests();
    Game::checkInit();
    EXPECT_EQ(Game::User().Gold(), goldBefore + 150);
    EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 1);
}

TEST_F(GameScriptCompleteTest, SkipCompletesRewardsAndFinishesOnceHoweverOftenItIsAsked) {
    struct Case {
        const char* name;
        int picture;
        int totalProgress;
        int reward;
        // Index of the board the progress bar stands on at the end: the boss has four boards, so a
        // skip from the first must end on 3.
        int bossStep;
    };
    const Case cases[] = {
        {"normal picture", 0, 0, 100, 0},
        {"boss on its first board", 2, 20, 250, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once. Running it again is harmless because it
        // resets the static state first and puts an empty disk in place.
        SetUp();
        for (int i = 0; i < c.totalProgress; ++i)
            Game::User().incTotalProgress();
        selectPicture(c.picture);
        Game::User().MainMuseum().setLevelStarted("first", c.picture, true);
        // Two free skips, so that a second click that counted would show as 0 left instead of 1.
        Game::FreeSkips = 2;
        engine::LogCapture log;
        startLevel();
        GameScript& game = *level();

        // The HUD's skip, F1 and the developer panel may all ask; the first one counts.
        hud()->handleSkipClick();
        game.cheatComplete();
        hud()->handleSkipClick();
        EXPECT_EQ(Game::FreeSkips, 1);
        EXPECT_TRUE(game.Complete());
        // A skip jumps to the last board rather than finishing the current one and playing on.
        EXPECT_EQ(game.CurrentTessellation(), static_cast<int>(game.Tessellations().size()) - 1);
        if (ProgressBar* bar = hud()->ProgressBar()) {
            EXPECT_EQ(bar->currentBossStep(), c.bossStep);
        }
        for (const auto& b : game.Tessellations())
            EXPECT_TRUE(b->isComplete());

        RewardWindow* window = waitForReward();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Reward(), c.reward);
        game.cheatComplete();
        window->handleCollectClick();
        window->handleCollectDoubleClick();
        // Hands the reward back to the HUD directly, past the window's own buttons; with one
        // collect already under way it must not pay again.
        hud()->onRewardReady(c.reward);
        ASSERT_TRUE(waitForSceneChange());
        EXPECT_EQ(Game::User().Gold(), c.reward);
        EXPECT_EQ(log.count("Analytics level_complete: "), 1);
        EXPECT_EQ(log.count("Analytics level_finished: "), 1);
        TearDown();
    }
}

TEST_F(GameScriptCompleteTest,
       PendingVideoIgnoresPressesAndItsAnswerIsTakenOnlyWhileTheWindowLives) {
    enum class Answer { Granted, Failed, AfterSceneLeft };
    struct Case {
        const char* name;
        Answer answer;
    };
    const Case cases[] = {
        {"granted: the doubled reward, no interstitial", Answer::Granted},
        {"failed: the plain collect still works", Answer::Failed},
        {"answered after the scene was left: dropped", Answer::AfterSceneLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto backend = std::make_unique<HeldAds>();
        // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
        // reference still reaches the held callbacks after the move.
        HeldAds& ads = *backend;
        Advertisement::initWith(std::move(backend));
        startLevel();
        level()->cheatComplete();
        RewardWindow* window = waitForReward();
        ASSERT_NE(window, nullptr);

        window->handleCollectDoubleClick();
        // Must stop the test on failure, since videos[0] is read further down.
        ASSERT_EQ(ads.videos.size(), 1u);
        EXPECT_TRUE(window->VideoPending());
        // While the video plays, neither button does anything.
        window->handleCollectDoubleClick();
        window->handleCollectClick();
        step(30);
        EXPECT_EQ(ads.videos.size(), 1u);
        EXPECT_FALSE(hud()->RewardCollecting());

        switch (c.answer) {
        case Answer::Granted:
            ads.videos[0](true);
            // A granted video is followed by the meter overlay, and the reward waits until that is
            // closed.
            ASSERT_TRUE(passRvMeter());
            ASSERT_TRUE(waitForSceneChange());
            // The cost of 100, doubled.
            EXPECT_EQ(Game::User().Gold(), 200);
            EXPECT_TRUE(ads.interstitials.empty());
            break;
        case Answer::Failed:
            ads.videos[0](false);
            EXPECT_FALSE(window->VideoPending());
            window->handleCollectClick();
            ASSERT_TRUE(waitForSceneChange());
            EXPECT_EQ(Game::User().Gold(), 100);
            break;
        case Answer::AfterSceneLeft:
            // A whole picture offers no way home, so the scene is left from outside.
            engine::SceneManager::loadScene("gallery");
            ASSERT_TRUE(waitForSceneChange());
            // The callback outlives the window that asked for the video, so its answer must not
            // reach into the destroyed window or pay anything.
            ads.videos[0](true);
            step(30);
            EXPECT_EQ(Game::User().Gold(), 0);
            EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 0);
            break;
        }
        TearDown();
    }
}

TEST_F(GameScriptCompleteTest, FinishedLevelRecordsOnceAndPicksTheNextScene) {
    struct Case {
        const char* name;
        int restored; // pictures of the first collection already restored
        int selected;
        int keys;
        bool reloadMain;
        const char* scene;
        // Progress when the selected picture is the next to restore, Replay when it lies below the
        // progress: with 2 restored and picture 0 selected the count stays 2.
        GalleryScript::LevelFinishMode mode;
        int progress; // of the first collection afterwards
    };
    using Mode = GalleryScript::LevelFinishMode;
    const Case cases[] = {
        {"first completion", 0, 0, 0, false, "gallery", Mode::Progress, 1},
        {"three keys: the chest room", 0, 0, 3, false, "chests", Mode::Progress, 1},
        {"replay: progress stays", 2, 0, 0, false, "gallery", Mode::Replay, 2},
        {"a gift's secret picture: the level again", 0, 0, 0, true, "main3d", Mode::Progress, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        restore(c.restored);
        selectPicture(c.selected);
        Game::User().incKeys(c.keys);
        startLevel();
        GameScript& game = *level();
        // 130 differs from the picture's cost of 100, so the gold shows that the argument is what
        // gets paid, and paid once rather than 260.
        game.finishLevel(130);
        game.finishLevel(130);
        game.nextLevel(c.reloadMain, false);
        // Asks for the opposite destination, so a second call that won would show in the scene's
        // name.
        game.nextLevel(!c.reloadMain, false);
        EXPECT_EQ(Game::User().Gold(), 130);
        EXPECT_EQ(GalleryScript::FinishedLevel, c.mode);
        EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), c.progress);
        EXPECT_EQ(Game::LocalSessionLevelCounter, 1);
        // The level fades out before the next scene comes.
        stepUntil([] { return activeScene() != "level_test"; }, 120);
        // The result of the wait is not checked: after a timeout the name is still level_test and
        // this comparison fails.
        EXPECT_EQ(activeScene(), c.scene);
        TearDown();
    }
}

TEST_F(GameScriptCompleteTest, SkipVideoIsAskedForOnceAndALateAnswerIsDropped) {
    for (bool leaveFirst : {false, true}) {
        SCOPED_TRACE(leaveFirst ? "answered after the scene was left" : "answered in the level");
        SetUp();
        auto backend = std::make_unique<HeldAds>();
        HeldAds& ads = *backend;
        Advertisement::initWith(std::move(backend));
        startLevel();
        hud()->handleSkipClick();
        hud()->handleSkipClick();
        ASSERT_EQ(ads.videos.size(), 1u);
        // Asking for the video does not complete the level; only a granted answer does.
        EXPECT_FALSE(level()->Complete());
        if (leaveFirst) {
            hud()->handleHomeClick();
            ASSERT_TRUE(waitForSceneChange());
            ads.videos[0](true);
            step(60);
            EXPECT_EQ(Game::User().Gold(), 0);
        } else {
            ads.videos[0](true);
            ASSERT_TRUE(passRvMeter());
            EXPECT_TRUE(level()->Complete());
            for (const auto& tile : board()->Tiles())
                EXPECT_EQ(tile->CurrentPosition(), tile->RightPosition());
            ASSERT_NE(waitForReward(), nullptr);
        }
        TearDown();
    }
}

TEST_F(GameScriptCompleteTest, FlatCameraEndingPulsesFadesAndPlaysTheLevelSceneAgain) {
    std::string scene = level_test::SCENE;
    // Must match the camera line in the fixture's scene to the letter. If that line changes, the
    // assertion below stops the test before replace is given a bad position.
    const std::string perspective = "<component type=\"Camera\" fieldOfView=\"49\" />";
    const size_t at = scene.find(perspective);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, perspective.size(),
                  "<component type=\"Camera\" orthographic=\"true\" orthographicSize=\"6\" />");
    // Replaces the scene SetUp registered, so it has to come before startLevel loads it.
    engine::Resources::setMemory("scenes/level_test", scene);
    engine::LogCapture log;
    startLevel();
    GameScript& game = *level();
    ASSERT_TRUE(game.Camera()->orthographic());
    game.cheatComplete();

    // The pulse shrinks the picture to half and back, then it grows and fades out.
    float smallest = 1.0f;
    ASSERT_TRUE(stepUntil(
        [&] {
            // Checked before game is touched, because the reference dies with the level's scene.
            if (activeScene() != "level_test")
                return true;
            // There is no pulse object for part of the ending. The smallest scale is gathered on
            // every frame because the low point soon passes.
            if (engine::GameObject* pulse = game.PulseObject())
                smallest = std::min(smallest, pulse->transform().localScale().x);
            return false;
        },
        600));
    // The scale is sampled once a frame and may miss the exact low point, hence the tolerance.
    EXPECT_NEAR(smallest, 0.5f, 0.02f);
    step(2);
    EXPECT_EQ(activeScene(), "main3d");
    // Counted as restored and saved, without the reward window.
    EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 1);
    EXPECT_EQ(log.count("Analytics level_complete: 1"), 1);
    EXPECT_EQ(log.count("Analytics level_finished: "), 0);
    EXPECT_TRUE(saveFile().has_value());
}

TEST_F(GameScriptCompleteTest, HomeDuringTheCompletionPauseLeavesOnlyOnceTheResultIsRecorded) {
    restore(1);
    selectPicture(1);
    startLevel();
    ASSERT_NE(hud()->HomeButton(), nullptr);
    // Home is on offer before completion, so its absence further down is a real change.
    ASSERT_TRUE(hud()->HomeButton()->Visible);

    arrange({1, 0, 2}, {0, 1, 2, 3});
    dragCells(0, 1, 1, 0);
    ASSERT_TRUE(level()->Complete());
    hud()->handleHomeClick();
    // Gives a scene change time to happen, had the click started one.
    step(2);
    // Still in the level, which no longer offers the way home.
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(hud()->HomeButton()->Visible);

    RewardWindow* window = waitForReward();
    ASSERT_NE(window, nullptr);
    hud()->handleHomeClick();
    window->handleCollectClick();
    ASSERT_TRUE(waitForSceneChange());
    EXPECT_EQ(activeScene(), "gallery");
    EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 2);
    // The second picture's cost alone, paid once although Home was pressed again with the reward
    // window up.
    EXPECT_EQ(Game::User().Gold(), 120);
}
