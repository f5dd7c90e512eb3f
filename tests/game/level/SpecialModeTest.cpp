// Special levels: the queue and its builder, the picture a special level plays, levels that
// name no picture, the move limit taking effect when the level opens, and how the queue's end
// leads on: through the end button when there is one, else to the normal next scene.
#include "engine/core/Log.h"
#include "game/level/GameScriptFixture.h"

#include <gtest/gtest.h>

class SpecialModeTest : public GameScriptFixture {};

TEST_F(SpecialModeTest, QueuePlaysItsHeadAndKeepsTheLastLevel) {
    SpecialMode& mode = SpecialMode::Inst();
    selectPicture(1);
    // Nothing defined: the player's own selection is played.
    EXPECT_EQ(mode.Current(), nullptr);
    EXPECT_FALSE(mode.HasNext());
    EXPECT_FALSE(mode.nextLevel());
    ASSERT_NE(Game::CurrentPictureDesc(), nullptr);
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/test_two");

    mode.create("gfx/test_four").setBgColor({0.5f, 0.5f, 0.5f, 1.0f}).moveRestriction(5).flush();
    mode.create("gfx/test_five").showGreeting("hello").flush();
    ASSERT_NE(mode.Current(), nullptr);
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/test_four");
    EXPECT_EQ(mode.Current()->MoveRestriction(), 5);
    // The count starts when the level scene opens.
    EXPECT_EQ(mode.Current()->MovesLeft(), 0);
    EXPECT_TRUE(mode.HasNext());

    EXPECT_TRUE(mode.nextLevel());
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/test_five");
    EXPECT_EQ(mode.Current()->GreetingText(), "hello");
    EXPECT_FALSE(mode.HasNext());
    EXPECT_FALSE(mode.nextLevel());
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/test_five");
}

TEST_F(SpecialModeTest, LevelWithoutAPictureIsLeftOut) {
    SpecialMode& mode = SpecialMode::Inst();
    EXPECT_EQ(SpecialMode::Level("gfx/nowhere").PictureDesc(), nullptr);
    // Secret pictures are not the main museum's.
    EXPECT_EQ(SpecialMode::Level("gfx/test_secret").PictureDesc(), nullptr);

    engine::LogCapture log;
    mode.create("gfx/nowhere").flush();
    mode.create("gfx/test_five").flush();
    ASSERT_NE(mode.Current(), nullptr);
    EXPECT_EQ(mode.Current()->Path(), "gfx/test_five");
    EXPECT_FALSE(mode.HasNext());
    EXPECT_EQ(log.count("special mode: no main-museum picture \"gfx/nowhere\""), 1);

    // With nothing playable left the normal game goes on.
    SpecialMode::resetForTests();
    mode.create("gfx/nowhere").flush();
    EXPECT_EQ(mode.Current(), nullptr);
    EXPECT_FALSE(mode.Enabled());
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/test_one");
}

TEST_F(SpecialModeTest, MoveLimitStartsWhenTheLevelOpens) {
    SpecialMode::Inst().create("gfx/test_one").moveRestriction(5).flush();
    EXPECT_EQ(SpecialMode::Inst().Current()->MovesLeft(), 0);
    startLevel();
    EXPECT_EQ(SpecialMode::Inst().Current()->MovesLeft(), 5);
}

TEST_F(SpecialModeTest, EndOfTheQueueLeadsOn) {
    struct Case {
        const char* name;
        bool flyOut;
        bool endButton;
        bool second;
        // The scene loaded after the ending, or none when the level waits for its button.
        const char* scene;
        bool stillEnabled;
    };
    const Case cases[] = {
        {"still camera, next level", false, false, true, "main3d", true},
        {"still camera, last level, end button", false, true, false, nullptr, true},
        {"still camera, last level, no end button", false, false, false, "gallery", false},
        {"camera ending, last level, no end button", true, false, false, "gallery", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        engine::Resources::setMemory("scenes/main3d", "<scene name=\"main3d\" />");
        engine::Resources::setMemory("scenes/gallery", "<scene name=\"gallery\" />");
        bool clicked = false;
        SpecialMode::Builder first = SpecialMode::Inst().create("gfx/test_one");
        first.enableCameraFlyOut(c.flyOut);
        if (c.endButton)
            first.enableEndLevelButton("Done", [&clicked] { clicked = true; });
        first.flush();
        if (c.second)
            SpecialMode::Inst().create("gfx/test_two").flush();
        startLevel();
        engine::LogCapture log;
        level()->cheatComplete();
        stepSeconds(8.0f);
        if (c.scene) {
            EXPECT_TRUE(engine::SceneManager::sceneByName(c.scene)) << log.text();
        } else {
            // The finished level waits with its end button, which leads on.
            EXPECT_NE(level(), nullptr);
            EXPECT_EQ(engine::SceneManager::scenes().size(), 1u);
            ASSERT_NE(hud(), nullptr);
            hud()->handleSpecialEndLevelClick();
            EXPECT_TRUE(clicked);
        }
        EXPECT_EQ(SpecialMode::Inst().Enabled(), c.stillEnabled);
        EXPECT_EQ(log.contains("the queue ended without an end button"), !c.stillEnabled);
        TearDown();
    }
}
