// Start-up: which scene the bootstrap opens for which player, the consent screen that comes
// first until it has been answered, where the consent screen leads, and the placeholder
// scenes' way back into the game. The bootstrap and consent scenes are the shipped ones; the
// level and the gallery are stand-ins, so what is checked is the decision and not their work.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/level/SpecialMode.h"
#include "game/services/AbTestAnalytics.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "game/startup/GdprScript.h"
#include "game/startup/InitScript.h"
#include "sdk/Services.h"
#include "sdk/mediation/FakeAdMediation.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two main collections of two pictures each.
const char* CONFIG = R"(<?xml version="1.0" encoding="utf-8"?>
<gamedata version="1" bonus_reward="25" frame_cost="150" shop_enabled="true">
  <museum id="main">
    <collection id="first" unlock_cost="0">
      <picture path="gfx/test_one" cost="100" />
      <picture path="gfx/test_two" cost="120" />
    </collection>
    <collection id="second" unlock_cost="0">
      <picture path="gfx/test_three" cost="130" />
      <picture path="gfx/test_four" cost="140" />
    </collection>
  </museum>
</gamedata>)";

std::string stubScene(const char* name) {
    return std::string("<scene name=\"") + name + "\"><object name=\"" + name +
           "_stub\" /></scene>";
}

} // namespace

class StartupTest : public ::testing::Test {
  protected:
    static constexpr float DT = 1.0f / 30.0f;

    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
        engine::Resources::setMemory("config", CONFIG);
        engine::Resources::setMemory("scenes/main3d", stubScene("main3d"));
        engine::Resources::setMemory("scenes/gallery", stubScene("gallery"));
        mDisk = std::make_unique<FakeFileSystem>();
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir("/data");
        mMediation = std::make_shared<sdk::FakeAdMediation>();
        sdk::Services::setAdMediation(mMediation);
        engine::Platform::setUrlHandler([this](const std::string& url) {
            mOpened.push_back(url);
            return true;
        });
        engine::Engine::initialize();
        registerGameComponents();
        Game::checkInit();
    }

    void TearDown() override {
        engine::Engine::shutdown();
        engine::Platform::setUrlHandler(nullptr);
        engine::StaticState::resetAll();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine::Engine::step(DT);
    }
    bool stepUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i)
            step();
        return done();
    }
    static bool loaded(const char* name) { return engine::SceneManager::sceneByName(name); }

    static void answerConsent() { GdprScript::markAnswered(); }
    static void restore(const std::string& collection, int pictures) {
        User::Museum& museum = Game::User().MainMuseum();
        museum.setProgress(collection, pictures);
        for (int i = 0; i < pictures; ++i)
            Game::User().incTotalProgress();
    }
    // Every main collection is done, yet the player stands at the start of the first one.
    static void completeEverythingBackAtTheStart() {
        User::Museum& museum = Game::User().MainMuseum();
        museum.completeCollection("first");
        museum.completeCollection("second");
        museum.setProgress("first", 0);
        Game::User().setCurrentCollectionId("first");
    }

    template <class T> static T* find() {
        for (engine::Scene* scene : engine::SceneManager::scenes())
            for (engine::GameObject* root : scene->rootObjects())
                if (auto* c = root->getComponentInChildren<T>())
                    return c;
        return nullptr;
    }

    // Starts the shipped bootstrap scene and runs it until it has opened the next scene.
    void boot() {
        engine::SceneManager::loadScene("init");
        step();
        ASSERT_NE(find<InitScript>(), nullptr);
        ASSERT_TRUE(stepUntil([] { return engine::SceneManager::scenes().size() >= 2; }));
    }

    std::unique_ptr<FakeFileSystem> mDisk;
    std::shared_ptr<sdk::FakeAdMediation> mMediation;
    std::vector<std::string> mOpened;
};

TEST_F(StartupTest, BootstrapOpensTheScenePlayerNeedsOnTopOfItself) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* scene;
    };
    const Case cases[] = {
        {"a fresh installation", [] {}, GdprScript::SCENE},
        {"consent answered, nothing restored", [] { answerConsent(); }, "main3d"},
        {"one picture restored",
         [] {
             answerConsent();
             restore("first", 1);
         },
         "gallery"},
        {"every main collection complete",
         [] {
             answerConsent();
             completeEverythingBackAtTheStart();
         },
         "gallery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        engine::LogCapture log;
        boot();
        EXPECT_TRUE(loaded(c.scene));
        // Added, not replacing: the bootstrap stays underneath.
        EXPECT_TRUE(loaded("init"));
        EXPECT_TRUE(Game::SessionStarted);
        EXPECT_EQ(mMediation->calls().count("SetVerboseLogging"), 1) << log.text();
        // Every step of the start-up reports, in order.
        size_t at = 0;
        for (const char* line :
             {"ITEST: launched", "ITEST: initialized", "ITEST: showing cp interstitial",
              "ITEST: loading", "ITEST: show interstitial", "ITEST: initialized",
              "ITEST: launching"}) {
            at = log.text().find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << log.text();
            ++at;
        }
        TearDown();
    }
}

// The start-up's waits are used for the first level: its painting decodes on a worker and the
// level scene's images are held until the scene has been built with them.
TEST_F(StartupTest, ANewGameGetsItsFirstLevelReadyDuringTheWaits) {
    for (bool newGame : {true, false}) {
        SCOPED_TRACE(newGame ? "new game" : "returning player");
        SetUp();
        answerConsent();
        if (!newGame)
            restore("first", 1);
        const Config::PictureDesc* picture = Game::CurrentPictureDesc();
        ASSERT_NE(picture, nullptr);
        engine::Resources::setMemory(TextureLoader::jpgResourcePath(picture->Path()), "not a jpeg");
        engine::Resources::setMemory("scenes/main3d",
                                     "<scene name=\"main3d\"><object name=\"wall\"><component "
                                     "type=\"MeshRenderer\" material=\"mat/background_white\" "
                                     "/></object></scene>");
        engine::SceneManager::loadScene("init");
        step();
        InitScript* init = find<InitScript>();
        ASSERT_NE(init, nullptr);
        step();
        EXPECT_EQ(TextureLoader::isPrefetched(picture->Path()), newGame);
        ASSERT_TRUE(stepUntil([] { return engine::SceneManager::scenes().size() >= 2; }));
        EXPECT_EQ(init->Preload().materialCount(), newGame ? 1u : 0u);
        step();
        EXPECT_EQ(init->Preload().materialCount(), 0u) << "let go once the scene holds it";
        TearDown();
    }
}

TEST_F(StartupTest, MediationInitializedReachesTheGameEvenAfterTheBootstrapSceneHasGone) {
    answerConsent();
    boot();
    // The next scene change replaces every scene, the bootstrap scene with it.
    engine::SceneManager::loadScene("gallery");
    step(2);
    ASSERT_EQ(find<InitScript>(), nullptr);
    EXPECT_FALSE(Game::AdSdkInitialized());
    mMediation->reportInitialized();
    EXPECT_TRUE(Game::AdSdkInitialized());
}

TEST_F(StartupTest, ConsentAnswerLeadsIntoTheGameAndIsNotAskedAgain) {
    struct Case {
        const char* name;
        bool agree;
        std::function<void()> arrange;
        const char* scene;
    };
    const Case cases[] = {
        {"agree, new player", true, [] {}, "main3d"},
        {"refuse, new player", false, [] {}, "main3d"},
        // The same decision as the bootstrap's: nothing left to restore is not a new game.
        {"agree, every collection complete", true, [] { completeEverythingBackAtTheStart(); },
         "gallery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        boot();
        GdprScript* consent = find<GdprScript>();
        ASSERT_NE(consent, nullptr);
        EXPECT_TRUE(GdprScript::consentDue());
        step(2);
        c.agree ? consent->onAgree() : consent->onDisagree();
        // A second answer while the screen fades out changes nothing.
        consent->onDisagree();
        EXPECT_EQ(consent->Answer(),
                  c.agree ? GdprScript::Choice::Agree : GdprScript::Choice::Disagree);
        EXPECT_NE(Advertisement::Impl(), nullptr);
        ASSERT_TRUE(stepUntil([&] { return loaded(c.scene); }, 120));
        // The fade to full cover came first, and the consent screen is gone with the rest.
        EXPECT_FALSE(loaded(GdprScript::SCENE));
        EXPECT_FALSE(GdprScript::consentDue());
        TearDown();
    }
}

TEST_F(StartupTest, ConsentButtonsShowPressedAndLearnMoreOpensThePolicy) {
    boot();
    GdprScript* consent = find<GdprScript>();
    ASSERT_NE(consent, nullptr);
    // The screen fades in from its fader for a second and takes no taps meanwhile.
    step(40);
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* agree = canvas->find("agree_button");
    engine::GameObject* learn = canvas->find("learnmore_button");
    ASSERT_NE(agree, nullptr);
    ASSERT_NE(learn, nullptr);
    auto* agreeText = agree->find("text")->getComponent<engine::Text>();
    auto* learnText = learn->find("text")->getComponent<engine::Text>();
    const engine::Color learnUnpressed = learnText->color();
    // Each underline is as wide as its text.
    auto* underline = learn->find("underline")->rectTransform();
    EXPECT_NEAR(underline->sizeDelta().x, learnText->preferredSize().x, 0.5f);

    engine::Vec3 corners[4];
    learn->rectTransform()->worldCorners(corners);
    const engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    engine::Input::injectTouch(1, engine::TouchPhase::Began, centre);
    step(2);
    EXPECT_EQ(learnText->color(), GdprScript::REFUSE_PRESSED);
    EXPECT_NE(agreeText->color(), GdprScript::AGREE_PRESSED);
    engine::Input::injectTouch(1, engine::TouchPhase::Ended, centre);
    step(2);
    EXPECT_EQ(learnText->color(), learnUnpressed);
    EXPECT_EQ(mOpened, (std::vector<std::string>{consent->privacyPolicyUrl}));
    // Learning more is not an answer: the screen stays.
    step(30);
    EXPECT_TRUE(loaded(GdprScript::SCENE));
    EXPECT_TRUE(GdprScript::consentDue());
}

TEST_F(StartupTest, GalleryPlayPicksTheNextPictureSavesAndOpensTheLevel) {
    restore("first", 2);
    Game::User().MainMuseum().completeCollection("first");
    // In front of the collection's last picture: Play goes on rather than replaying.
    Game::User().MainMuseum().setSelected("first", 1);
    Game::Loc().selectLanguage("de");
    engine::Resources::removeMemory("scenes/gallery");
    engine::SceneManager::loadScene("gallery");
    step(2);
    engine::GameObject* play = engine::GameObject::findInScene("play_button");
    ASSERT_NE(play, nullptr);
    auto* button = play->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The screen speaks the player's language.
    EXPECT_EQ(play->find("text")->getComponent<engine::Text>()->text(), "Weiter");

    button->press();
    button->press();
    step();
    EXPECT_TRUE(loaded("main3d"));
    // The first collection is done: the next level is the second collection's first picture.
    User::Museum& museum = Game::User().MainMuseum();
    EXPECT_EQ(Game::User().CurrentCollectionId(), "second");
    EXPECT_EQ(museum.getSelected("second"), 0);
    ASSERT_TRUE(mDisk->content("/data/savedata").has_value());
    EXPECT_NE(mDisk->content("/data/savedata")->find("second"), std::string::npos);
}
