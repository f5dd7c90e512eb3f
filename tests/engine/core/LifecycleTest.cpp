// Object lifecycle: hook order, start after the creator's fields, activation, and destruction
// deferred to the end of the frame or after a delay.
#include "SceneFixture.h"

#include "engine/core/Ref.h"

using namespace engine;
using enginetest::Journal;
using enginetest::SceneTest;
using Lines = std::vector<std::string>;

class LifecycleTest : public SceneTest {};

TEST_F(LifecycleTest, HooksRunInOrderAndStartSeesFieldsSetAfterCreation) {
    GameObject* go = GameObject::create("go");
    Journal& j = go->addComponent<Journal>();
    j.mValue = 42; // the creator sets fields after addComponent returns
    EXPECT_EQ(take(), (Lines{"j:create", "j:enable"}));

    frames(2);
    EXPECT_EQ(j.mValueAtStart, 42);
    EXPECT_EQ(take(), (Lines{"j:start", "j:update", "j:late", "j:update", "j:late"}));

    GameObject::destroy(go);
    EXPECT_TRUE(go->alive()); // still there until the end of the frame
    EXPECT_EQ(take(), Lines{});
    frames(1);
    EXPECT_EQ(take(), (Lines{"j:disable", "j:destroy"}));
}

TEST_F(LifecycleTest, ActivationDeliversEnableAndDisableThroughTheHierarchy) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", &parent->transform());
    auto& pj = parent->addComponent<Journal>();
    pj.mLabel = "p";
    auto& cj = child->addComponent<Journal>();
    cj.mLabel = "c";
    child->setActive(false);
    take();

    parent->setActive(false);
    EXPECT_EQ(take(), (Lines{"p:disable"})); // the child was already off
    child->setActive(true);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(take(), Lines{});
    frames(1);
    EXPECT_EQ(take(), Lines{}); // nothing inactive starts or updates

    parent->setActive(true);
    EXPECT_EQ(take(), (Lines{"p:enable", "c:enable"}));
    cj.setEnabled(false);
    frames(1);
    EXPECT_EQ(take(), (Lines{"c:disable", "p:start", "p:update", "p:late"}));

    // Moving an active object under an inactive parent deactivates it.
    cj.setEnabled(true);
    GameObject* off = GameObject::create("off");
    off->setActive(false);
    take();
    child->transform().setParent(&off->transform());
    EXPECT_EQ(take(), (Lines{"c:disable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsForgetTheObject) {
    GameObject* go = GameObject::create("go");
    GameObject* kid = GameObject::create("kid", &go->transform());
    Journal& j = kid->addComponent<Journal>();
    Ref<GameObject> ref(go);
    Ref<Journal> jref(&j);
    frames(1);
    take();

    GameObject::destroy(go);
    GameObject::destroy(go); // twice is harmless
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->destroyPending());
    EXPECT_FALSE(j.isActiveAndEnabled()); // a dying object takes no part in the frame
    frames(1);
    EXPECT_EQ(take(), (Lines{"j:disable", "j:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(jref);
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0);
    GameObject::destroy(ref.get()); // null is harmless
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsForGameTime) {
    GameObject* go = GameObject::create("go");
    go->addComponent<Journal>();
    Ref<GameObject> ref(go);
    GameObject::destroy(go, 0.35f);
    frames(3); // 0.3 s
    EXPECT_TRUE(ref);
    frames(1); // 0.4 s
    EXPECT_FALSE(ref);

    // A paused game (zero time scale) holds a delayed destroy back.
    GameObject* held = GameObject::create("held");
    Ref<GameObject> heldRef(held);
    GameObject::destroy(held, 0.1f);
    Time::setTimeScale(0.0f);
    frames(5);
    EXPECT_TRUE(heldRef);
    Time::setTimeScale(1.0f);
    frames(1);
    EXPECT_FALSE(heldRef);
}

namespace {
// Destroys another object from its own onDestroy, like a window taking its shade with it.
struct Chained : Component {
    Ref<GameObject> mNext;
    void onDestroy() override { GameObject::destroy(mNext.get()); }
};
// Creates an object during update; that one must start on the next frame, not this one.
struct Spawner : Component {
    GameObject* mSpawned = nullptr;
    void update(float) override {
        if (!mSpawned) {
            mSpawned = GameObject::create("spawned");
            mSpawned->addComponent<Journal>().mLabel = "s";
        }
    }
};
} // namespace

TEST_F(LifecycleTest, DestroysCausedByDestroysSettleInTheSameFrame) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    GameObject* c = GameObject::create("c");
    a->addComponent<Chained>().mNext = b;
    b->addComponent<Chained>().mNext = c;
    Ref<GameObject> rc(c);
    GameObject::destroy(a);
    frames(1);
    EXPECT_FALSE(rc);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject* go = GameObject::create("spawner");
    Spawner& s = go->addComponent<Spawner>();
    frames(1);
    ASSERT_NE(s.mSpawned, nullptr);
    EXPECT_EQ(take(), (Lines{"j:create", "j:enable"})); // labelled after creation
    frames(1);
    EXPECT_EQ(take(), (Lines{"s:start", "s:update", "s:late"}));
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::create("go");
    Journal& j = go->addComponent<Journal>();
    take();
    GameObject::destroy(&j);
    EXPECT_EQ(go->getComponent<Journal>(), nullptr);
    frames(1);
    EXPECT_EQ(take(), (Lines{"j:disable", "j:destroy"}));
    EXPECT_TRUE(go->alive());
    EXPECT_EQ(go->components().size(), 1u);

    LogCapture log;
    GameObject::destroy(&go->transform());
    frames(1);
    EXPECT_TRUE(log.contains("a transform cannot be destroyed"));
    EXPECT_EQ(&go->transform(), go->getComponent<Transform>());
}

TEST_F(LifecycleTest, ComponentLookupsByTypeAndName) {
    GameObject* root = GameObject::create("root");
    GameObject* kid = GameObject::create("kid", &root->transform());
    GameObject* hidden = GameObject::create("hidden", &kid->transform());
    Journal& kj = kid->addComponent<Journal>();
    Journal& hj = hidden->addComponent<Journal>();
    hidden->setActive(false);

    EXPECT_EQ(root->getComponentInChildren<Journal>(), &kj);
    EXPECT_EQ(root->getComponentsInChildren<Journal>().size(), 1u);
    EXPECT_EQ(root->getComponentsInChildren<Journal>(true).size(), 2u);
    EXPECT_EQ(hidden->getComponentInParent<Journal>(), &hj);
    EXPECT_EQ(kid->getComponent("Journal"), &kj);
    EXPECT_STREQ(kj.typeName(), "Journal");
    EXPECT_EQ(kid->getComponent("Nope"), nullptr);

    LogCapture log;
    EXPECT_EQ(kid->addComponent("Nope"), nullptr);
    EXPECT_TRUE(log.contains("unknown component: Nope"));
    EXPECT_NE(kid->addComponent("Journal"), nullptr);
}
