// The level's sprite fader: clears the scene at start, fades back in to its maximum, and is
// switched off once clear.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/GameFaderScript.h"

#include <gtest/gtest.h>

namespace {

using FaderState = GameFaderScript::FaderState;

class FaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::shutdown();
        engine::Engine::initialize();
        mObject = engine::GameObject::create("fader");
        mSprite = &mObject->addComponent<engine::SpriteRenderer>();
        mFader = &mObject->addComponent<GameFaderScript>();
    }
    void TearDown() override { engine::Engine::shutdown(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(0.125f);
    }
    float spriteAlpha() const { return mSprite->color().a; }

    engine::GameObject* mObject = nullptr;
    engine::SpriteRenderer* mSprite = nullptr;
    GameFaderScript* mFader = nullptr;
};

} // namespace

TEST_F(FaderTest, ClearsTheSceneAtStartAndSwitchesItselfOff) {
    frames(1); // start: fully covering, then the first quarter-second step of the fade
    EXPECT_EQ(mFader->State(), FaderState::Hiding);
    EXPECT_FLOAT_EQ(mFader->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(spriteAlpha(), 0.5f);
    frames(1);
    EXPECT_EQ(mFader->State(), FaderState::Hidden);
    EXPECT_EQ(mFader->Alpha(), 0.0f);
    EXPECT_FALSE(mObject->activeSelf());

    // Fading back in wakes it and stops at its maximum.
    mFader->startShowing(0.0f, 0.8f, 1.0f);
    EXPECT_TRUE(mObject->activeSelf());
    EXPECT_EQ(mFader->State(), FaderState::Showing);
    frames(4);
    EXPECT_FLOAT_EQ(mFader->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(spriteAlpha(), 0.4f);
    frames(4);
    EXPECT_EQ(mFader->State(), FaderState::Shown);
    EXPECT_FLOAT_EQ(spriteAlpha(), 0.8f);
    EXPECT_EQ(mFader->MaxAlpha(), 0.8f);
}

TEST_F(FaderTest, AFaderThatStaysShownKeepsItsInitialAlpha) {
    mFader->setHideOnStart(false);
    mFader->setInitAlpha(0.3f);
    frames(3);
    EXPECT_EQ(mFader->State(), FaderState::Shown);
    EXPECT_FLOAT_EQ(spriteAlpha(), 0.3f);
    EXPECT_TRUE(mObject->activeSelf());

    // The short forms use the stored maximum and the default speed of 4 per second.
    mFader->startHiding();
    EXPECT_EQ(mFader->Speed(), 4.0f);
    EXPECT_FLOAT_EQ(spriteAlpha(), 0.5f);
    frames(2);
    EXPECT_EQ(mFader->State(), FaderState::Hidden);
}
