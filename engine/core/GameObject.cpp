// GameObject creation, components, activation, lookup and deferred destruction.
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
// Builds objects, hangs them in a parent's child list or a scene's root list, and hands active
// state, scene and pending destruction down the tree. Components attached during a template build
// wait for finishBuild(); otherwise attach() runs their onCreate at once. Destruction has two
// stages: destroy() puts an entry in one queue shared by all objects, and runDeferredDestroys()
// later runs the hooks and frees what is due. Entries hold Refs rather than plain pointers,
// because a target may be gone before its turn comes.
struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0.0; // scaled time; 0 for "this frame"
};
std::vector<PendingDestroy>& destroyQueue() {
    static std::vector<PendingDestroy> q;
    return q;
}

// Destroys that cause destroys settle within a frame; a chain longer than this is a bug in the
// content, and the rest waits for the next frame.
constexpr int MAX_DESTROY_PASSES = 16;

// Depth-first, parent before children. An inactive or pending object hides its whole subtree from
// the search.
GameObject* findActiveByName(GameObject* object, std::string_view name) {
    if (!object->activeInHierarchy() || object->destroyPending())
        return nullptr;
    if (object->name() == name)
        return object;
    for (auto& child : object->children())
        if (GameObject* found = findActiveByName(child.get(), name))
            return found;
    return nullptr;
}
} // namespace

// The transform always takes slot 0, which the destructor relies on. It is marked created here
// without an onCreate call, so finishBuild() passes over it.
GameObject::GameObject(std::string name, bool rectTransform) : mName(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (rectTransform)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    t->mGameObject = this;
    t->mCreated = true;
    mTransform = t.get();
    mComponents.push_back(std::move(t));
}

// Children go first, while this object's components still exist; the components then go in reverse
// order of their place in the list.
GameObject::~GameObject() {
    mChildren.clear();
    // The transform goes last: other components' destructors may still look at it.
    while (mComponents.size() > 1)
        mComponents.pop_back();
    mComponents.clear();
}

// The parent or scene takes ownership before this returns, so the caller gets a plain, non-owning
// pointer. Under an inactive parent the new object has activeSelf() true but activeInHierarchy()
// false.
GameObject* GameObject::create(std::string name, Transform* parent, bool rectTransform) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), rectTransform));
    GameObject* object = owned.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        // Copied so that components added to a child of an object under construction also wait for
        // their onCreate.
        object->mBuilding = p.mBuilding;
        p.adoptChild(std::move(owned), static_cast<int>(p.mChildren.size()));
        object->mActiveInHierarchy = p.mActiveInHierarchy;
        object->mDestroyPending = p.mDestroyPending;
    } else {
        Scene* scene = SceneManager::creationScene();
        object->mScene = scene;
        scene->mRoots.push_back(std::move(owned));
    }
    return object;
}

RectTransform* GameObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(mTransform);
}

// The component is in the list before onCreate runs, so the hook can already find it through
// getComponent(). The raw pointer stays valid if the hook adds more components, since the vector
// moves only the owning pointers.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->mGameObject = this;
    mComponents.push_back(std::move(component));
    if (mBuilding)
        return; // the template runs onCreate once its fields are set
    c->mCreated = true;
    c->onCreate();
    c->refreshLive();
}

Component* GameObject::addComponent(std::string_view typeName) {
    std::unique_ptr<Component> c = ComponentRegistry::create(typeName);
    if (!c) {
        Log::warning(logLine("unknown component: ", typeName));
        return nullptr;
    }
    // The cast also catches a RectTransform. The rejected instance is freed on return, as it is
    // still owned here.
    if (dynamic_cast<Transform*>(c.get())) {
        Log::warning(logLine("a ", typeName, " cannot be added; every object has one"));
        return nullptr;
    }
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

// The header only forward-declares Component, so its templates ask here instead of reading the
// field.
bool GameObject::componentDestroyed(const Component* c) {
    return c->mDestroyPending;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    // With a registered name, isInstance() decides and subclasses can match. Without one, only an
    // exact typeName() matches.
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::find(typeName);
    for (auto& c : mComponents) {
        if (c->mDestroyPending)
            continue;
        if (info ? info->isInstance(c.get()) : typeName == c->typeName())
            return c.get();
    }
    return nullptr;
}

void GameObject::setActive(bool active) {
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    // Passes the parent's state rather than assuming it: switching an object on under an inactive
    // parent gives true && false, no change in the hierarchy state, and so no hooks until the
    // parent comes on.
    refreshActive(mParent ? mParent->mActiveInHierarchy : true);
}

// Stops where the effective state does not change, so a child switched off by itself stays
// untouched when its parent toggles. The flag is stored before the hooks run, so they read the new
// state, and components are told before children.
void GameObject::refreshActive(bool parentActive) {
    bool now = mActiveSelf && parentActive;
    if (now == mActiveInHierarchy)
        return;
    mActiveInHierarchy = now;
    // Indexes, not iterators: hooks may add components or children.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        if (!now)
            c->stopAllSequences();
        c->refreshLive();
    }
    // Reads the field again instead of `now`, because a hook above may have toggled this object in
    // the meantime.
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->refreshActive(mActiveInHierarchy);
}

GameObject* GameObject::find(std::string_view slashPath) const {
    Transform* t = mTransform->find(slashPath);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::findInScene(std::string_view name) {
    // The persistent scene is appended last, so on equal names an object in a loaded scene wins.
    std::vector<Scene*> scenes = SceneManager::scenes();
    scenes.push_back(SceneManager::persistentScene());
    for (Scene* scene : scenes)
        for (GameObject* root : scene->rootObjects())
            if (GameObject* found = findActiveByName(root, name))
                return found;
    return nullptr;
}

void GameObject::markPendingRecursive() {
    mDestroyPending = true;
    for (auto& child : mChildren)
        child->markPendingRecursive();
}

// A delayed object is only queued, not marked, and stays in play until due: a delay of 2 at time
// 10 gives due = 12. A delay of zero or less marks the subtree at once, and a repeated call then
// returns early.
void GameObject::destroy(GameObject* object, float delay) {
    if (!object || !object->alive())
        return;
    if (delay > 0.0f) {
        destroyQueue().push_back({Ref<GameObject>(object), {}, Time::timeAsDouble() + delay});
        return;
    }
    if (object->mDestroyPending)
        return;
    // From now on the object takes no part in the frame; hooks run at the end of it.
    object->markPendingRecursive();
    destroyQueue().push_back({Ref<GameObject>(object), {}, 0.0});
}

// The pending flag hides the component from getComponent() immediately, but it keeps its place in
// the list until the deferred step. Transforms are refused because mTransform must stay valid for
// the object's lifetime.
void GameObject::destroy(Component* component) {
    if (!component || !component->alive() || component->mDestroyPending)
        return;
    if (dynamic_cast<Transform*>(component)) {
        Log::warning(logLine("a transform cannot be destroyed; destroy its object: ",
                             component->gameObject().name()));
        return;
    }
    component->mDestroyPending = true;
    destroyQueue().push_back({{}, Ref<Component>(component), 0.0});
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive())
        return;
    GameObject* root = object;
    while (root->mParent)
        root = root->mParent;
    Scene* persistent = SceneManager::persistentScene();
    if (root->mScene == persistent)
        return;
    // Detach before changing the scene: detach() finds a root through mScene, so the old value
    // must still be there.
    std::unique_ptr<GameObject> owned = root->detach();
    if (!owned)
        return;
    persistent->mRoots.push_back(std::move(owned));
    root->setSceneRecursive(persistent);
}

// Takes ownership out of the list that holds this object, or returns null when none does. mParent
// is cleared but mScene is left for the caller to update; dropping the result frees the object.
std::unique_ptr<GameObject> GameObject::detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (mParent)
        list = &mParent->mChildren;
    else if (mScene)
        list = &mScene->mRoots;
    if (!list)
        return nullptr;
    auto it =
        std::find_if(list->begin(), list->end(), [this](const auto& o) { return o.get() == this; });
    if (it == list->end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    mParent = nullptr;
    return owned;
}

// Out-of-range positions are clamped: with 3 children, 9 appends and -1 inserts at the front. The
// scene is passed down the child's subtree, but active state is left to the caller.
void GameObject::adoptChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* c = child.get();
    c->mParent = this;
    index = std::clamp(index, 0, static_cast<int>(mChildren.size()));
    mChildren.insert(mChildren.begin() + index, std::move(child));
    c->setSceneRecursive(mScene);
}

void GameObject::setSceneRecursive(Scene* scene) {
    mScene = scene;
    for (auto& child : mChildren)
        child->setSceneRecursive(scene);
}

void GameObject::markBuilding(bool building) {
    mBuilding = building;
    for (auto& child : mChildren)
        child->markBuilding(building);
}

void GameObject::finishBuild() {
    // Cleared before the hooks, so a component that an onCreate adds here is created at once by
    // attach(). The loop then reaches it with mCreated set and skips it.
    mBuilding = false;
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        if (c->mCreated)
            continue;
        c->mCreated = true;
        c->onCreate();
        c->refreshLive();
    }
}

void GameObject::disableAll() {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        c->stopAllSequences();
        c->setLive(false);
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->disableAll();
}

// Only components that had onCreate get onDestroy. Each is marked dead right after its hook, and
// the alive() test keeps a second pass from calling it again. Indexes allow the hooks to add
// components or children.
void GameObject::destroyHooks() {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        c->stopAllSequences();
        if (c->mCreated && c->alive()) {
            c->onDestroy();
            c->markDead();
        }
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->destroyHooks();
}

// Also covers components that destroyHooks() passed over because their onCreate never ran.
void GameObject::markDeadRecursive() {
    mDestroyPending = true;
    for (auto& c : mComponents) {
        c->mDestroyPending = true;
        c->markDead();
    }
    markDead();
    for (auto& child : mChildren)
        child->markDeadRecursive();
}

void GameObject::removeComponentNow(Component* c) {
    GameObject* object = c->mGameObject;
    c->stopAllSequences();
    c->setLive(false);
    if (c->mCreated)
        c->onDestroy();
    c->markDead();
    auto& list = object->mComponents;
    // Searched only now, after the hooks, because they may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Moved out first so that the destructor runs after the erase, when the list is consistent
        // again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

// Each pass splits the queue into due and later entries, then handles the due ones. Destroys
// requested by their hooks land in the queue and are picked up by the next pass, until nothing is
// due or the pass limit is reached.
void GameObject::runDeferredDestroys() {
    double now = Time::timeAsDouble();
    for (int pass = 0; pass < MAX_DESTROY_PASSES; ++pass) {
        auto& queue = destroyQueue();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : queue) {
            // The small margin absorbs rounding: an entry due at 12 already runs when now is
            // 11.9999995.
            if (entry.due > 0.0 && entry.due > now + 1e-6)
                later.push_back(std::move(entry));
            else
                due.push_back(std::move(entry));
        }
        // Put back before any hook runs. Hooks push into this queue, while the loop below walks
        // the separate `due` list.
        queue = std::move(later);
        if (due.empty())
            return;
        for (auto& entry : due) {
            if (Component* c = entry.component.get()) {
                removeComponentNow(c);
                continue;
            }
            // Null when an earlier entry already freed the object, for instance after both a
            // delayed and an immediate destroy.
            GameObject* object = entry.object.get();
            if (!object)
                continue;
            // Delayed entries were never marked, and children may have joined since destroy() was
            // called.
            object->markPendingRecursive();
            object->disableAll();
            object->destroyHooks();
            // Hooks may have moved it; it is freed from wherever it is owned now.
            object->markDeadRecursive();
            // The object and its remaining subtree are freed when `owned` goes out of scope at the
            // end of this iteration.
            std::unique_ptr<GameObject> owned = object->detach();
        }
    }
}

void GameObject::clearDestroyQueue() {
    destroyQueue().clear();
}

} // namespace engine
