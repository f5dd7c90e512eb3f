// Getting a scene's images and glyphs ready ahead of it: what its components and the templates
// it instances name is loaded and held until released, a missing file is left to the scene's
// own build (no line of its own), and the work comes in small steps.
#include "game/startup/ScenePreload.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontLibrary.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* SCENE = R"(<scene name="ahead">
  <object name="wall">
    <component type="MeshRenderer" mesh="quad" material="mat/background_white" />
    <component type="MeshRenderer" mesh="quad" material="mat/no_such_material" />
  </object>
  <object name="veil">
    <component type="SpriteRenderer" sprite="ui/skin/badge" />
  </object>
  <instance template="ahead_hud" name="hud" />
</scene>)";

const char* HUD = R"(<object name="hud">
  <object name="button">
    <component type="Image" sprite="ui/skin/button_blue" />
    <component type="Image" sprite="ui/skin/no_such_sprite" />
    <component type="Text" text="Play" font="bold" fontSize="30" />
  </object>
</object>)";

class ScenePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
        engine::Resources::setMemory("scenes/ahead", SCENE);
        engine::Resources::setMemory("ahead_hud", HUD);
        engine::Screen::setSize(540, 960);
    }
    void TearDown() override { engine::StaticState::resetAll(); }
};

TEST_F(ScenePreloadTest, HoldsWhatTheSceneAndItsTemplatesNameUntilReleased) {
    engine::LogCapture log;
    ScenePreload preload;
    preload.begin("ahead");
    int steps = 0;
    while (!preload.step(0.0) && steps < 1000)
        ++steps;
    ASSERT_TRUE(preload.done());
    // A zero budget still runs one item a step: the work was split, not done at once.
    EXPECT_GT(steps, 3);
    EXPECT_EQ(preload.materialCount(), 1u);
    EXPECT_FALSE(log.contains("no_such")) << log.text();

    // Held: asking again answers the same images, even with nobody else holding them.
    std::weak_ptr<engine::Sprite> badge = engine::Sprite::load("ui/skin/badge");
    std::weak_ptr<engine::Sprite> button = engine::Sprite::load("ui/skin/button_blue");
    EXPECT_FALSE(badge.expired());
    EXPECT_FALSE(button.expired());
    // The text's glyphs are in the atlas of the size it draws at.
    if (engine::FontLibrary::primary(engine::FontLibrary::Style::Bold)) {
        EXPECT_FALSE(engine::FontLibrary::atlas(engine::FontAtlas::bucketFor(30)).pages().empty());
    }

    preload.release();
    EXPECT_TRUE(badge.expired());
    EXPECT_TRUE(button.expired());
    EXPECT_TRUE(preload.done());
}

TEST_F(ScenePreloadTest, AMissingOrDamagedSceneLeavesNothingToDo) {
    engine::Resources::setMemory("scenes/damaged", "<scene><object name=");
    for (const char* scene : {"no_such_scene", "damaged"}) {
        SCOPED_TRACE(scene);
        engine::LogCapture log;
        ScenePreload preload;
        preload.begin(scene);
        while (!preload.step(5.0)) {
        }
        EXPECT_EQ(preload.materialCount(), 0u);
        EXPECT_EQ(preload.textureCount(), 0u);
        // The scene's own load reports it, where it matters.
        EXPECT_EQ(log.text(), "");
    }
}

} // namespace
