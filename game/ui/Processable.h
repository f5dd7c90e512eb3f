// One running animation of the window animator's processor: advanced once a frame until it
// reports itself finished, or cut short with instant().
#pragma once

namespace engine {
class GameObject;
}

namespace proc {

class Processable {
  public:
    virtual ~Processable() = default;

    virtual void update(float dt) = 0;
    // Jumps to the end at once, end action included.
    virtual void instant() = 0;
    virtual bool Finished() const = 0;
    // The scene object animated; nullptr when it has none or it is gone.
    virtual engine::GameObject* Object() const = 0;
};

} // namespace proc
