// The tap-to-continue screen: a cheer and the back colour when it opens, and one tap, once the
// screen has faded in, leaves for the level scene.
#include "game/level/CompleteScript.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlatformHelper.h"
#include "game/level/GameScriptFixture.h"

#include "game/core/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// A scene kept in memory with only what the test reads back: a camera for its background colour,
// and a text that starts empty, so a cheer found in it later was put there while the scene ran.
const char* SCREEN = R"(<scene name="complete_test">
  <object name="camera">
    <component type="Camera" />
  </object>
  <object name="canvas" rect="true">
    <component type="Canvas" />
    <object name="safe_area">
      <rect anchorMin="0,0" anchorMax="1,1" size="0,0" />
      <object name="awesome_text">
        <rect size="300,60" />
        <component type="Text" text="" />
      </object>
    </object>
  </object>
  <object name="screen">
    <component type="CompleteScript" />
  </object>
</scene>)";
} // namespace

class CompleteScriptTest : public GameScriptFixture {};

// Runs in two halves on one loaded scene: first what the screen shows on opening, then how it is
// left.
TEST_F(CompleteScriptTest, CheersAndLeavesForTheLevelOnOneTapAfterFadingIn) {
    engine::Resources::setMemory("scenes/complete_test", SCREEN);
    engine::SceneManager::loadScene("complete_test");
    step(2);
    engine::GameObject* text = engine::GameObject::findInScene("awesome_text");
    ASSERT_NE(text, nullptr);
    const std::string cheer = text->getComponent<engine::Text>()->text();
    // Any entry of the list is accepted, since the test does not fix which cheer is picked. This
    // holds only while the selected language gives the cheers exactly as PerfectValues spells
    // them.
    EXPECT_NE(std::find(CompleteScript::PerfectValues.begin(), CompleteScript::PerfectValues.end(),
                        cheer),
              CompleteScript::PerfectValues.end())
        << cheer;
    const engine::Color back = PlatformHelper::BackColor();
    const engine::Color seen = engine::GameObject::findInScene("camera")
                                   ->getComponent<engine::Camera>()
                                   ->backgroundColor();
    EXPECT_NEAR(seen.r, back.r, 1e-5f);
    EXPECT_NEAR(seen.b, back.b, 1e-5f);

    // A finger on the faded-in screen leaves for the level scene.
    engine::Input::injectTouch(FINGER, engine::TouchPhase::Began, engine::Vec2(270.0f, 480.0f));
    // The finger goes down just once, two frames after loading, so the wait has to cover both the
    // fade-in and the change of scene.
    ASSERT_TRUE(stepUntil(
        [] {
            // There may be no active scene at some moment of the change, so the pointer is tested
            // before its name is read.
            engine::Scene* scene = engine::SceneManager::activeScene();
            return scene && scene->name() == "main3d";
        },
        300));
}

TEST_F(CompleteScriptTest, TheShippedScreenShowsOneOfItsFacesEveryTime) {
    // Every face the screen may pick must exist, or a player would see an empty square.
    for (int n = 1; n <= CompleteScript::EMOJI_COUNT; ++n)
        EXPECT_NE(engine::Sprite::load("ui/gfx/emoji" + std::to_string(n)), nullptr) << n;
    // Capturing starts before the load, because a missing sprite would be reported while the scene
    // is being built.
    engine::LogCapture log;
    engine::SceneManager::loadScene("complete");
    step(2);
    engine::GameObject* emoji = engine::GameObject::findInScene("emoji");
    ASSERT_NE(emoji, nullptr);
    EXPECT_NE(emoji->getComponent<engine::Image>()->sprite(), nullptr);
    // One load shows a single face, which is why the loop above checks the numbered sprites one by
    // one.
    EXPECT_FALSE(log.contains("not found") || log.contains("sprite ")) << log.text();
}

TEST_F(CompleteScriptTest, CheerIsInThePlayersLanguage) {
    for (size_t i = 0; i < CompleteScript::PerfectValues.size(); ++i)
        EXPECT_EQ(CompleteScript::cheer(i), CompleteScript::PerfectValues[i]);
    // The language is loaded only if it is not there yet, and a failed load ends the test, as the
    // comparisons below would mean nothing.
    if (!Game::Loc().hasLanguage("ru")) {
        ASSERT_TRUE(Game::Loc().loadLanguage("loc/ru"));
    }
    Game::Loc().selectLanguage("ru");
    for (size_t i = 0; i < CompleteScript::PerfectValues.size(); ++i) {
        const std::string cheer = CompleteScript::cheer(i);
        // Two different slips are caught: a cheer left in the default language equals its
        // PerfectValues entry, and an untranslated key still contains "cheer.".
        EXPECT_NE(cheer, CompleteScript::PerfectValues[i]) << i;
        EXPECT_EQ(cheer.find("cheer."), std::string::npos) << cheer;
    }
}
