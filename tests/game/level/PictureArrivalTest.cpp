// A level whose painting is still on its way (the browser game's later packages): the loading
// look instead of a board, the board and its fly-in once the painting arrives, a failed fetch
// that says so and tries again when asked, and the next level's collection asked for early.
#include "../HeldPackages.h"
#include "engine/core/Log.h"
#include "engine/io/Packages.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/PictureLoadingScript.h"
#include "game/level/hud/RewardWindow.h"
#include "game/ui/UIShowHide.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class PictureArrivalTest : public GameScriptFixture {
  protected:
    void SetUp() override {
        GameScriptFixture::SetUp();
        mPackages.install();
    }

    static PictureLoadingScript* look() {
        engine::GameObject* object = engine::GameObject::findInScene("picture_loading");
        return object ? object->getComponent<PictureLoadingScript>() : nullptr;
    }
    static std::string lookText() {
        engine::GameObject* label = engine::GameObject::findInScene("picture_loading");
        label = label ? label->find("label/text") : nullptr;
        auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
    int requestsOf(const std::string& name) const { return mPackages.requestsOf(name); }
    void arrive() { mPackages.arrive("paintings-first", "gfx/jpg/test_one.jpg"); }
    // Runs until the board has flown in and takes touches (an arrived painting decodes on a
    // worker first, so the frames leave it a moment).
    bool flownIn() {
        for (int i = 0; i < 600; ++i) {
            if (board() && !level()->TouchLocked())
                return true;
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    HeldPackages mPackages;
};

TEST_F(PictureArrivalTest, TheLevelWaitsWithItsLoadingLookAndPlaysThePaintingOnArrival) {
    Game::FreeSkips = 1; // a skip would be offered after half a minute of play
    engine::SceneManager::loadScene("level_test");
    stepSeconds(40.0f);
    ASSERT_NE(hud()->SkipButton(), nullptr);
    EXPECT_FALSE(hud()->SkipButton()->Visible)
        << "no skip is offered for a level that is not there";
    EXPECT_EQ(requestsOf("paintings-first"), 1);
    EXPECT_EQ(board(), nullptr) << "no board before the painting";
    ASSERT_NE(look(), nullptr);
    EXPECT_FALSE(look()->Failed());
    EXPECT_EQ(lookText(), "Loading…");

    engine::LogCapture log;
    arrive();
    ASSERT_TRUE(flownIn());
    EXPECT_TRUE(log.contains("level: the painting gfx/test_one arrived"));
    EXPECT_FALSE(log.contains("a placeholder is shown"));
    const auto& texture = board()->Tiles()[0]->Material()->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4) << "the arrived painting, not the placeholder";
    step();
    EXPECT_EQ(look(), nullptr) << "the loading look goes with the wait";
}

TEST_F(PictureArrivalTest, AFailedFetchSaysSoAndTriesAgainWhenAsked) {
    engine::SceneManager::loadScene("level_test");
    stepSeconds(1.0f);
    engine::Packages::failed("paintings-first", "offline");
    step(2);
    ASSERT_NE(look(), nullptr);
    EXPECT_TRUE(look()->Failed());
    EXPECT_EQ(lookText(), Game::Loc().getString("loading.failed"));
    engine::GameObject* retry =
        engine::GameObject::findInScene("picture_loading")->find("retry_button");
    ASSERT_TRUE(retry && retry->activeInHierarchy());
    stepSeconds(3.0f);
    EXPECT_EQ(requestsOf("paintings-first"), 1) << "no fetch again until the player asks";
    EXPECT_EQ(board(), nullptr);

    retry->getComponent<engine::Button>()->press();
    step(2);
    EXPECT_EQ(requestsOf("paintings-first"), 2);
    EXPECT_FALSE(look()->Failed()) << "loading again";
    arrive();
    ASSERT_TRUE(flownIn());
}

TEST_F(PictureArrivalTest, WhatNothingWillBringIsPlayedWithThePlaceholderAtOnce) {
    // The package came without the picture: no waiting for it.
    engine::Packages::arrived("paintings-first", {});
    engine::LogCapture log;
    startLevel();
    EXPECT_TRUE(
        log.contains("level: picture gfx/test_one could not be loaded; a placeholder is shown"));
    EXPECT_EQ(look(), nullptr);
}

TEST_F(PictureArrivalTest, ALevelAsksEarlyForTheNextLevelsCollection) {
    // The first collection's last picture: the next level is the second collection's first.
    engine::Resources::setMemory("gfx/jpg/test_boss.jpg", "");
    arrive();
    selectPicture(2);
    Game::User().MainMuseum().setLevelStarted("first", 2, true);
    for (int i = 0; i < 20; ++i)
        Game::User().incTotalProgress();
    engine::SceneManager::loadScene("level_test");
    ASSERT_TRUE(flownIn());
    EXPECT_EQ(requestsOf("paintings-second"), 1);
}

// The reward window comes with the rest of the game's files, the gallery with its art: a level
// finished before they are in waits for them instead of ending without its window or going to
// a gallery without its walls.
TEST_F(PictureArrivalTest, TheEndOfALevelWaitsForItsWindowAndTheGallerysArt) {
    arrive();
    startLevel();
    level()->cheatComplete();
    const auto rewardShown = [this] { return hud()->State() == GameUI::WindowState::Reward; };
    stepSeconds(8.0f);
    EXPECT_EQ(requestsOf("rest"), 1);
    EXPECT_FALSE(rewardShown());
    engine::Packages::arrived("rest", {});
    ASSERT_TRUE(stepUntil(rewardShown, 600));

    auto* reward = dynamic_cast<RewardWindow*>(hud()->CurrentWindow());
    ASSERT_NE(reward, nullptr);
    reward->handleCollectClick();
    stepSeconds(10.0f);
    EXPECT_NE(level(), nullptr) << "left for a gallery without its art";
    EXPECT_EQ(requestsOf("gallery"), 1);
    engine::Packages::arrived("gallery", {});
    EXPECT_TRUE(stepUntil([this] { return level() == nullptr; }, 600));
}
