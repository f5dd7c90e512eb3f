// A weak handle to a scene object or component: anything kept across frames holds one of these
// instead of a raw pointer, and asks it whether the object is still alive.
#pragma once

#include "engine/core/Object.h"

#include <memory>

namespace engine {

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            mObject = object;
            mAlive = static_cast<const Object*>(object)->aliveFlag();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // nullptr once the object has been destroyed.
    T* get() const { return mAlive && *mAlive ? mObject : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        mObject = nullptr;
        mAlive.reset();
    }

    // Two handles are equal when they name the same living object (dead handles are all equal).
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* mObject = nullptr;
    std::shared_ptr<bool> mAlive;
};

} // namespace engine
