// A node of a scene: a name, a transform, components and child objects, all owned by it. A
// GameObject is owned by its parent, or by its scene when it is a root. Create objects only
// through create() or a template; destroy them only through destroy(), which takes effect at
// the end of the frame.
#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Transform;
class RectTransform;
class Scene;
namespace detail {
class TemplateBuilder;
}

class GameObject : public Object {
  public:
    ~GameObject() override;

    // A new active object under `parent`, or a root of the active scene when parent is null.
    static GameObject* create(std::string name, Transform* parent = nullptr,
                              bool rectTransform = false);

    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void setTag(std::string tag) { mTag = std::move(tag); }
    int layer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }

    Transform& transform() const { return *mTransform; }
    // The transform as a RectTransform, or nullptr for a plain object.
    RectTransform* rectTransform() const;

    // Adds a component; its onCreate runs at once, or, while a template is building this
    // object, after the template's fields are set.
    template <class T, class... A> T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Through the registry; nullptr (logged) for an unknown type name.
    Component* addComponent(std::string_view typeName);

    template <class T> T* getComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDestroyed(c.get()))
                return t;
        return nullptr;
    }
    // By registry name; a registered base type name also finds its subclasses.
    Component* getComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDestroyed(c.get()))
                out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy)
            return nullptr;
        if (auto* t = getComponent<T>())
            return t;
        for (auto& child : mChildren)
            if (auto* t = child->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (auto* t = o->getComponent<T>())
                return t;
        return nullptr;
    }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    // Raises onEnable/onDisable on the components whose state changes; deactivation stops
    // their sequences.
    void setActive(bool active);

    // A descendant by slash path ("caption/close_button"), inactive ones included.
    GameObject* find(std::string_view slashPath) const;
    // The first active object with that name in the loaded scenes (the persistent ones too).
    static GameObject* findInScene(std::string_view name);

    // Deferred to the end of the frame, or to the first frame end after `delay` seconds of game
    // time. Destroying an object destroys its children. Safe to call twice.
    static void destroy(GameObject* object, float delay = 0.0f);
    static void destroy(Component* component);
    // Moves the object's root to the scene that survives scene loads.
    static void dontDestroyOnLoad(GameObject* object);

    // True from destroy() (once it is due) until the object is gone.
    bool destroyPending() const { return mDestroyPending; }

    Scene* scene() const { return mScene; }
    GameObject* parentObject() const { return mParent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return mChildren; }

  private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Template;
    friend class Engine;
    friend class detail::TemplateBuilder;

    GameObject(std::string name, bool rectTransform);

    void attach(std::unique_ptr<Component> component);
    static bool componentDestroyed(const Component* c);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy)
            return;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDestroyed(c.get()))
                out.push_back(t);
        for (auto& child : mChildren)
            child->template collectInChildren<T>(out, includeInactive);
    }

    // Hierarchy plumbing, used by Transform and Scene.
    std::unique_ptr<GameObject> detach();
    void adoptChild(std::unique_ptr<GameObject> child, int index);
    void setSceneRecursive(Scene* scene);
    void refreshActive(bool parentActive);
    // Runs the creation hooks a template build postponed, this object and its children.
    void finishBuild();
    void markBuilding(bool building);
    // Immediate teardown, used by the deferred-destroy step and scene unloading.
    void disableAll();
    void destroyHooks();
    void markDeadRecursive();
    void markPendingRecursive();
    // The end-of-frame step: destroys what is due; loops while destroys cause destroys.
    static void runDeferredDestroys();
    static void clearDestroyQueue();
    static void removeComponentNow(Component* component);

    std::string mName;
    std::string mTag;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyPending = false;
    bool mBuilding = false; // a template is building this object: onCreate waits
    GameObject* mParent = nullptr;
    Scene* mScene = nullptr;
    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<GameObject>> mChildren;
};

} // namespace engine
