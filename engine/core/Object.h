// Base of everything that lives in a scene. Each object carries a shared liveness flag so weak
// handles (Ref<T>) can tell a destroyed object from a living one without owning it.
#pragma once

#include <memory>

namespace engine {

class Object {
  public:
    Object() : mAlive(std::make_shared<bool>(true)) {}
    virtual ~Object() { *mAlive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (its onDestroy has run).
    bool alive() const { return *mAlive; }
    const std::shared_ptr<bool>& aliveFlag() const { return mAlive; }

  protected:
    void markDead() { *mAlive = false; }

  private:
    std::shared_ptr<bool> mAlive;
};

} // namespace engine
