// The developer panel: its rules as a table, and its level buttons, hand and new game on a
// real level.
#include "game/ui/settings/CheatWindow.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gallery/PhotoWindow.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/tutorial/PromohandScript.h"

#include <cmath>
#include <limits>

namespace {

// Checks the developer panel in two halves: its static rules as plain functions without a scene,
// then its buttons on a running level. Level indices count from 0 in the code and from 1 on the
// label, and the slider spans them from 0 to 1. The button tests go through the HUD, which opens
// the panel after enough taps, and then read the effect in Game, GameScript or the scene manager.
// Those hold static state, so a value left behind by one test can reach the next.
TEST(CheatWindowRules, LevelSliderRoundsHalvesToEvenAndCopesWithOneOrNoPicture) {
    struct Case {
        float value;
        int pictures;
        int level;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level is value * (pictures - 1), rounded: 0.4 * 4 = 1.6 gives 2. The eighths are exact
    // in binary, so their products are true halves and really test the tie rule. Values outside 0
    // to 1 end at the first or last level, and NaN gives 0.
    for (const Case& c : {Case{0.0f, 5, 0}, Case{1.0f, 5, 4}, Case{0.125f, 5, 0}, // 0.5 -> 0
                          Case{0.375f, 5, 2},                                     // 1.5 -> 2
                          Case{0.625f, 5, 2},                                     // 2.5 -> 2
                          Case{0.4f, 5, 2}, Case{2.0f, 5, 4}, Case{-1.0f, 5, 0}, Case{0.7f, 1, 0},
                          Case{0.7f, 0, 0}, Case{nan, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.pictures);
        EXPECT_EQ(CheatWindow::levelForSlider(c.value, c.pictures), c.level);
    }
    // The inverse of the rule above: 2 / (5 - 1) = 0.5.
    EXPECT_FLOAT_EQ(CheatWindow::sliderForLevel(2, 5), 0.5f);
    // With one picture the divisor pictures - 1 is zero, and 0 / 0 would hand the slider a NaN.
    for (int pictures : {0, 1}) {
        const float value = CheatWindow::sliderForLevel(0, pictures);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(CheatWindowRules, PrevAndNextWrapAroundTheMuseum) {
    // 0 - 1 = -1 has to become 4; a bare % would keep the minus sign in C++.
    EXPECT_EQ(CheatWindow::wrapLevel(0, -1, 5), 4);
    EXPECT_EQ(CheatWindow::wrapLevel(4, 1, 5), 0);
    EXPECT_EQ(CheatWindow::wrapLevel(2, 0, 5), 2);
    EXPECT_EQ(CheatWindow::wrapLevel(0, 1, 1), 0);
    // With no pictures there is no valid index and a remainder by zero is undefined, so the answer
    // is -1.
    EXPECT_EQ(CheatWindow::wrapLevel(0, 1, 0), -1);
}

TEST(CheatWindowRules, HandScaleStopsAtItsBoundsAndIsStoredInWholeThousandths) {
    EXPECT_FLOAT_EQ(CheatWindow::steppedHandScale(1.0f, 0.05f), 1.05f);
    // The bound is tested before the step, not after it, so a result may overshoot by less than
    // one step: 4.99 becomes 5.04 and 0.12 becomes 0.07, while 5.0 and 0.1 stay put.
    EXPECT_FLOAT_EQ(CheatWindow::steppedHandScale(4.99f, 0.05f), 5.04f); // below 5: one more
    EXPECT_FLOAT_EQ(CheatWindow::steppedHandScale(5.0f, 0.05f), 5.0f);
    EXPECT_FLOAT_EQ(CheatWindow::steppedHandScale(0.1f, -0.05f), 0.1f);
    EXPECT_FLOAT_EQ(CheatWindow::steppedHandScale(0.12f, -0.05f), 0.07f);

    // 0.1239 * 1000 = 123.9, cut to 123 and stored as 0.123.
    GameScript::setHandScale(0.1239f);
    EXPECT_FLOAT_EQ(GameScript::HandScale(), 0.123f); // truncated, not rounded
    // The scale is static and outlives the test, so it is put back to 1.
    GameScript::setHandScale(1.0f);
}

TEST(CheatWindowRules, DifficultyLabelIsTheBoardSizeOfTheTableEntry) {
    EXPECT_EQ(CheatWindow::difficultyLabel(1), "3 x 4");
    EXPECT_EQ(CheatWindow::difficultyLabel(7), "12 x 21");
}

// Adds a level with a HUD to the rules above. The two empty scenes stand in memory so that
// changing the level and starting a new game have something to load.
class CheatWindowTest : public GameScriptFixture {
  protected:
    void SetUp() override {
        GameScriptFixture::SetUp();
        engine::Resources::setMemory("scenes/main3d", "<scene name=\"main3d\" />");
        engine::Resources::setMemory("scenes/init", "<scene name=\"init\" />");
        // Set for each test, because the new game button turns it off.
        Game::Cheats = true;
    }
    // Asks the HUD afresh on each call, since a level change takes the HUD and its window away.
    // Null covers no HUD, another window state and a window of another type.
    CheatWindow* panel() const {
        return hud() && hud()->State() == GameUI::WindowState::Cheat
                   ? dynamic_cast<CheatWindow*>(hud()->CurrentWindow())
                   : nullptr;
    }
    void openPanel() {
        for (int i = 0; i < GameUI::CHEAT_CLICKS; ++i)
            hud()->handleCheatButtonClick();
        ASSERT_NE(panel(), nullptr);
        // Gives the appear animation time to finish before buttons are pressed. A failed ASSERT
        // above leaves this helper but not the calling test.
        step(20);
    }
    // Needs an open panel. A path without a button fails with that path in the message instead of
    // crashing.
    void press(const char* path) {
        engine::GameObject* object = panel()->CurrentPanel()->find(path);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->press();
    }
    // Gives an empty string when no picture is selected, so a comparison fails cleanly instead of
    // reading through null.
    static std::string selected() {
        return Game::CurrentPictureDesc() ? Game::CurrentPictureDesc()->FileName() : "";
    }
};

TEST_F(CheatWindowTest, TheHiddenButtonOpensThePanelOnlyFromTheTwentyFifthTap) {
    startLevel();
    // Starting at 1 makes this one tap fewer than CHEAT_CLICKS; the single tap after the check is
    // the one that opens the panel.
    for (int i = 1; i < GameUI::CHEAT_CLICKS; ++i)
        hud()->handleCheatButtonClick();
    EXPECT_EQ(panel(), nullptr);
    hud()->handleCheatButtonClick();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->GameScript(), level());
}

TEST_F(CheatWindowTest, PrevOnTheFirstPictureGoesToTheLastAndNextOnTheLastToTheFirst) {
    startLevel();
    openPanel();
    EXPECT_EQ(panel()->SelectedLevel(), 0);
    EXPECT_EQ(panel()->LevelValueText()->text(), "1");
    press("prev_button");
    EXPECT_EQ(selected(), "test_five");
    EXPECT_TRUE(engine::SceneManager::loadPending());
    // The load is only pending after the press. These steps carry it out, so that startLevel()
    // below begins anew with the picture just selected.
    step(2);

    startLevel();
    openPanel();
    EXPECT_EQ(panel()->SelectedLevel(), 4);
    // Level 4 of five pictures: 4 / (5 - 1) = 1, the right end of the slider.
    EXPECT_FLOAT_EQ(panel()->LevelSlider()->value(), 1.0f);
    press("next_button");
    EXPECT_EQ(selected(), "test_one");
}

TEST_F(CheatWindowTest, SliderSelectsALevelAndTheDifficultyFollowsUntilASizeIsForced) {
    startLevel();
    openPanel();
    // 0.5 * (5 - 1) = 2, shown as "3".
    panel()->LevelSlider()->setValue(0.5f);
    EXPECT_EQ(panel()->SelectedLevel(), 2);
    EXPECT_EQ(panel()->LevelValueText()->text(), "3");
    EXPECT_EQ(panel()->DifficultyValueText()->text(),
              CheatWindow::difficultyLabel(CheatWindow::difficultyForLevel(2)));
    // Moving this slider changes the label; the press that follows is what stores 6 in
    // Game::CustomBounds.
    panel()->DifficultySlider()->setValue(6.0f);
    EXPECT_EQ(panel()->DifficultyValueText()->text(), "10 x 18");
    press("difficulty_button");
    EXPECT_EQ(Game::CustomBounds, 6);
}

TEST_F(CheatWindowTest, HandButtonsShowTheHandAndHideTheCursorAndScaleItWithinBounds) {
    startLevel();
    openPanel();
    press("hand2_button");
    ASSERT_NE(level()->HandCursor(), nullptr);
    EXPECT_TRUE(level()->HandCursor()->gameObject().activeSelf());
    EXPECT_EQ(level()->HandCursor()->HandId(), 2);
    EXPECT_FALSE(engine::Platform::cursorVisible());
    // The first press goes from just below 5 to about 5.04, the second finds the bound passed and
    // changes nothing. Each store cuts to thousandths and may lose one, hence the tolerance of
    // 0.0015; two decimals on the label still read "5.04".
    GameScript::setHandScale(4.99f);
    press("hand_plus_button");
    press("hand_plus_button");
    EXPECT_NEAR(GameScript::HandScale(), 5.039f, 0.0015f);
    EXPECT_NEAR(level()->HandCursor()->transform().localScale().x, GameScript::HandScale(), 1e-6);
    EXPECT_EQ(panel()->HandSizeLabel()->text(), "5.04");
    press("hand_off_button");
    EXPECT_FALSE(level()->HandCursor()->gameObject().activeSelf());
    EXPECT_TRUE(engine::Platform::cursorVisible());
}

TEST_F(CheatWindowTest, NewGameMakesTheNewPlayerOnlyOnceTheLevelIsGone) {
    // Progress 3 tells the old player from the new one, who starts at 0.
    restore(3);
    startLevel();
    openPanel();
    // The level works with this description, which belongs to the configuration. The same pointer
    // after the press shows that the configuration was not replaced under the running level.
    const Config::PictureDesc* held = Game::CurrentPictureDesc();
    press("newgame_button");
    EXPECT_FALSE(Game::Cheats);
    // Until the end of the frame the level still runs on the old configuration.
    EXPECT_EQ(Game::CurrentPictureDesc(), held);
    EXPECT_EQ(Game::User().TotalProgress(), 3);
    // The end of this frame removes the level, brings in the init scene and makes the new player.
    step(1);
    EXPECT_EQ(level(), nullptr);
    ASSERT_NE(engine::SceneManager::sceneByName("init"), nullptr);
    EXPECT_EQ(Game::User().TotalProgress(), 0);
}

TEST_F(CheatWindowTest, ClosingWithAPhotoRequestedHandsOverToThePhotoPicker) {
    startLevel();
    openPanel();
    press("photo_button");
    // No frame passes between the press and this check: the HUD opens the photo window while the
    // panel is closing.
    EXPECT_EQ(hud()->State(), GameUI::WindowState::Photo);
    ASSERT_NE(dynamic_cast<PhotoWindow*>(hud()->Windows().CurrentWindow()), nullptr);
}

} // namespace
