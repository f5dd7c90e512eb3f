// Scene loading: deferred to the end of the frame, replacing or adding, objects that survive
// loads, and scene files that are missing or damaged.
#include "SceneFixture.h"

#include "engine/core/Ref.h"

using namespace engine;
using enginetest::Journal;
using enginetest::SceneTest;

namespace {
// The template's root is called "x", but the instance here names it "item", so a lookup by "item"
// proves both the nesting and the renaming.
const char* SCENE_A = R"(<scene name="a">
  <object name="hud"><component type="Journal" label="hud" />
    <object name="gold" />
  </object>
  <instance template="t/item" name="item" />
</scene>)";
const char* SCENE_B = R"(<scene name="b"><object name="board" /></scene>)";

// Points at an object elsewhere in the scene, by path from the scene's roots.
struct Pointer : Component {
    Ref<GameObject> mTarget;
};
} // namespace

class SceneManagerTest : public SceneTest {
  protected:
    // The base runs first because its reset clears the in-memory resources; set before it, these
    // texts would be lost.
    void SetUp() override {
        SceneTest::SetUp();
        ComponentRegistry::add<Pointer>("Pointer").field("target", &Pointer::mTarget);
        Resources::setMemory("scenes/a", SCENE_A);
        Resources::setMemory("scenes/b", SCENE_B);
        Resources::setMemory(
            "t/item", R"(<object name="x"><component type="Journal" label="item" /></object>)");
    }
};

TEST_F(SceneManagerTest, LoadsAreDeferredAndReplaceOrAdd) {
    std::vector<std::string> loaded;
    // The connection is kept in a local for the whole test, since the subscription ends with it.
    // It is declared after the list its handler writes to, so it is destroyed first.
    Connection c =
        SceneManager::onSceneLoaded.subscribe([&](Scene& s) { loaded.push_back(s.name()); });
    LogCapture log;
    SceneManager::loadScene("a");
    EXPECT_TRUE(SceneManager::loadPending());
    EXPECT_EQ(SceneManager::sceneByName("a"), nullptr);
    frames(1);
    ASSERT_NE(SceneManager::sceneByName("a"), nullptr);
    EXPECT_TRUE(log.contains("scene loaded: a"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "a");
    EXPECT_NE(GameObject::findInScene("gold"), nullptr);
    EXPECT_EQ(SceneManager::activeScene()->findPath("item")->getComponent<Journal>()->mLabel,
              "item");

    SceneManager::loadScene("b", SceneManager::LoadMode::Additive);
    frames(1);
    EXPECT_EQ(SceneManager::scenes().size(), 2u);
    EXPECT_EQ(SceneManager::activeScene()->name(), "a"); // adding keeps the active scene
    EXPECT_NE(GameObject::findInScene("board"), nullptr);

    Ref<GameObject> hud(GameObject::findInScene("hud"));
    // Drops the create and enable lines of the loads so far, leaving the search below to see what
    // the replacement wrote.
    take();
    // The replacing load ends both open scenes, and "b" is loaded again although a scene of that
    // name is already there, which gives the second "b" in the loaded list.
    SceneManager::loadScene("b");
    frames(1);
    EXPECT_FALSE(hud);
    EXPECT_EQ(SceneManager::scenes().size(), 1u);
    EXPECT_EQ(SceneManager::activeScene()->name(), "b");
    auto lines = take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hud:destroy"), lines.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(SceneManagerTest, ABetweenScenesStepRunsWithTheOldSceneGoneAndBeforeTheNewOne) {
    SceneManager::loadScene("a");
    frames(1);
    Ref<GameObject> hud(GameObject::findInScene("hud"));
    std::vector<std::string> seen;
    // The step asks a Ref, not a raw pointer, so it can tell that the old object is dead without
    // touching its memory.
    SceneManager::loadScene("b", [&] {
        seen.push_back(hud ? "old scene alive" : "old scene gone");
        seen.push_back(GameObject::findInScene("board") ? "new scene built"
                                                        : "new scene not built");
    });
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"old scene gone", "new scene not built"}));
    EXPECT_NE(GameObject::findInScene("board"), nullptr);

    // A load that fails keeps the current scene, whose objects the step must not pull from
    // under: it does not run.
    bool ran = false;
    SceneManager::loadScene("missing", [&] { ran = true; });
    frames(1);
    EXPECT_FALSE(ran);
    EXPECT_NE(GameObject::findInScene("board"), nullptr);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesReplacement) {
    GameObject* keeper = GameObject::create("keeper");
    GameObject* child = GameObject::create("child", &keeper->transform());
    GameObject* plain = GameObject::create("plain");
    // The unmarked object shows that the load really replaces the scene; without it, a load that
    // removed nothing would pass.
    Ref<GameObject> plainRef(plain);
    GameObject::dontDestroyOnLoad(child); // the root goes with it
    SceneManager::loadScene("a");
    frames(1);
    EXPECT_TRUE(keeper->alive());
    EXPECT_EQ(keeper->scene(), SceneManager::persistentScene());
    EXPECT_EQ(child->scene(), SceneManager::persistentScene());
    EXPECT_FALSE(plainRef);
    // A search by name also covers the persistent scene, not just the active one.
    EXPECT_EQ(GameObject::findInScene("child"), child);

    // Surviving objects keep updating in every scene.
    keeper->addComponent<Journal>().mLabel = "keeper";
    // The load happens at the end of the first frame, so one update falls in scene "a" and one in
    // "b", two in all.
    SceneManager::loadScene("b");
    frames(2);
    EXPECT_EQ(keeper->getComponent<Journal>()->mUpdates, 2);
}

TEST_F(SceneManagerTest, MissingOrDamagedScenesKeepTheCurrentOne) {
    SceneManager::loadScene("a");
    frames(1);
    // One text is not well formed, the other is well formed but has the wrong root; "absent" below
    // is never given a text at all.
    const std::pair<const char*, const char*> bad[] = {
        {"scenes/broken", "<scene><object></scene>"},
        {"scenes/wrong", "<object name='x' />"},
    };
    for (auto& [path, text] : bad)
        Resources::setMemory(path, text);
    LogCapture log;
    for (const char* name : {"absent", "broken", "wrong"}) {
        SceneManager::loadScene(name);
        frames(1);
    }
    EXPECT_TRUE(log.contains("scene absent not loaded"));
    EXPECT_TRUE(log.contains("scene broken not loaded"));
    EXPECT_TRUE(log.contains("scene wrong not loaded: no <scene> element"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "a");
    EXPECT_NE(GameObject::findInScene("hud"), nullptr);
}

TEST_F(SceneManagerTest, SceneReferencesResolveFromTheSceneRoots) {
    // "ui" comes before "board", so its target does not exist yet when the component is read; the
    // path can be resolved once the later roots are built.
    Resources::setMemory("scenes/refs", R"(<scene name="refs">
  <object name="ui"><component type="Pointer" target="board/cell" /></object>
  <object name="board"><object name="cell" /></object>
</scene>)");
    SceneManager::loadScene("refs");
    frames(1);
    GameObject* ui = GameObject::findInScene("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getComponent<Pointer>()->mTarget.get(), GameObject::findInScene("cell"));
}

TEST_F(SceneManagerTest, TheShippedScenesLoad) {
    // With the in-memory texts gone, the scenes and what they refer to come from the asset folder
    // set below.
    Resources::clearMemory();
    const std::string oldRoot = Resources::root();
    Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
    LogCapture log;
    for (const char* name : {"init", "main3d", "gallery", "shop", "chests"}) {
        SceneManager::loadScene(name);
        frames(1);
        EXPECT_TRUE(log.contains(std::string("scene loaded: ") + name)) << log.text();
    }
    // The fixture makes no call that sets the root, so it is put back here. The checks above are
    // EXPECTs, which let a failing test still reach this line.
    Resources::setRoot(oldRoot);
}
