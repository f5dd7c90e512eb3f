// Behaviour attached to a GameObject. The engine calls the hooks below; a component never
// outlives its object and is destroyed only at the end of a frame.
//
// Order for one component: onCreate (inside instantiation, after the template's fields are
// set) -> onEnable (when active and enabled) -> start (once, before its first update, after the
// creator has set fields) -> update / lateUpdate every frame while active and enabled ->
// onDisable -> onDestroy (whatever path destroys it).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual void onCreate() {}
    virtual void start() {}
    virtual void update(float dt) { (void)dt; }
    virtual void lateUpdate(float dt) { (void)dt; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The registry name of this component's type ("Component" when it was never registered).
    virtual const char* typeName() const;

    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;

    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Starts a sequence owned by this component; it runs at once up to its first wait. An
    // inactive object cannot start sequences (logged; the handle answers not running).
    SequenceHandle startSequence(Task task);
    void stopSequence(SequenceHandle& handle);
    void stopAllSequences();

  private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    friend class SequenceHandle;
    friend class SequenceRunner;
    friend class Transform;
    friend class Template;

    // Called by GameObject when activeAndEnabled changes.
    void setLive(bool live);
    // Delivers onEnable/onDisable to match the current state.
    void refreshLive();
    void forgetSequence(detail::SequenceState* state);

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mCreated = false; // onCreate has run
    bool mLive = false;    // onEnable delivered, onDisable not yet
    bool mStarted = false;
    bool mDestroyPending = false;
    std::vector<std::shared_ptr<detail::SequenceState>> mSequences;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::getComponent() const {
    return mGameObject->getComponent<T>();
}
} // namespace engine
