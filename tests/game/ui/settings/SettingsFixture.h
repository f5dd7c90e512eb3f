// The settings, rating and developer windows on a clean interface scene: the core tests' small
// configuration and in-memory data folder, the shipped templates and language files, a root
// "canvas" and a "camera" for the appear animations, and the privacy and review doubles.
#pragma once

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/CoreFixture.h"
#include "game/core/Localization.h"
#include "game/ui/UIAffector.h"
#include "game/ui/UIWindow.h"
#include "sdk/Services.h"
#include "sdk/publisher/FakePrivacyForm.h"
#include "sdk/review/FakeInAppReview.h"

#include <memory>
#include <string>

// Prepares an interface scene in which windows can be opened without a level, and offers lookups
// into their panels by path. SetUp() goes from the ground up: core state, resources, engine and
// components, the service doubles, then the scene and the game's own initialization. The lookups
// go through CurrentPanel(), so they find nothing once a window has closed. The resource root is
// global, so it is saved first and put back last.
class SettingsFixture : public CoreFixture {
  protected:
    void SetUp() override {
        CoreFixture::SetUp();
        mOldRoot = engine::Resources::root();
        engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
        // The shipped files are registered in memory under names without an extension, such as
        // loc/en.
        for (const char* lang : {"en", "ru", "de", "fr"})
            engine::Resources::setMemory(std::string("loc/") + lang, assetFile(lang));
        engine::Engine::initialize();
        registerGameComponents();
        // The doubles go in before the scene and checkInit(), so code running there already finds
        // them. The fixture keeps its own pointers to program them and to read their calls.
        sdk::Services::setPrivacyForm(privacy);
        sdk::Services::setInAppReview(review);
        makeScene();
        Game::checkInit();
    }
    void TearDown() override {
        // The device's language is not part of the engine's reset: back to the environment's.
        engine::Device::setSystemLanguage("");
        CoreFixture::TearDown();
        engine::Resources::setRoot(mOldRoot);
    }

    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    static std::string assetFile(const std::string& lang) {
        std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/assets/loc/" + lang + ".xml",
                         std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void makeScene() {
        // Windows look for their parent by the name "canvas", and the affector on the camera runs
        // their animations; both must exist before a window is shown.
        auto* canvas = engine::GameObject::create("canvas", nullptr, true);
        canvas->addComponent<engine::Canvas>();
        engine::GameObject::create("camera")->addComponent<UIAffector>();
    }
    // Fixed steps of 1/60 s make frame counts a measure of time: 30 frames are half a second.
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(1.0f / 60.0f);
    }
    static engine::GameObject* child(const UIWindow& window, const char* path) {
        engine::GameObject* panel = window.CurrentPanel();
        return panel ? panel->find(path) : nullptr;
    }
    static engine::Button* button(const UIWindow& window, const char* path) {
        engine::GameObject* object = child(window, path);
        return object ? object->getComponent<engine::Button>() : nullptr;
    }
    // A missing label gives a marker with its path, so a failed comparison names the element
    // instead of showing an empty string.
    static std::string text(const UIWindow& window, const char* path) {
        engine::GameObject* object = child(window, path);
        auto* label = object ? object->getComponent<engine::Text>() : nullptr;
        return label ? label->text() : std::string("<no text at ") + path + ">";
    }
    // ASSERT_NE needs a function returning void, and its failure ends this helper but not the test
    // that called it.
    static void press(const UIWindow& window, const char* path) {
        engine::Button* b = button(window, path);
        ASSERT_NE(b, nullptr) << path;
        b->press();
    }

    std::shared_ptr<sdk::FakePrivacyForm> privacy = std::make_shared<sdk::FakePrivacyForm>();
    std::shared_ptr<sdk::FakeInAppReview> review = std::make_shared<sdk::FakeInAppReview>();
    std::string mOldRoot;
};
