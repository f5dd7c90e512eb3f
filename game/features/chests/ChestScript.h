// One chest of the chest room: its animator ("start" when the room shows it, "open" when a
// key opens it) and the spots where its reward and confetti appear.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class ChestScript : public engine::Component {
  public:
    const char* typeName() const override { return "ChestScript"; }
    void onCreate() override;

    // The room's entrance, chest by chest (the room staggers them): plays "start" at a speed
    // of its own, so chests side by side never bob in step.
    void playStart();

    // False when already open; otherwise plays "open" and marks the chest open.
    bool open();

    bool Opened() const { return mOpened; }
    int Index() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    engine::Animator* Chest() const { return mChest.get(); }
    engine::GameObject* RewardSpot() const { return mRewardSpot.get(); }
    engine::GameObject* ConfettiSpot() const { return mConfettiSpot.get(); }

  private:
    engine::Ref<engine::Animator> mChest;
    engine::Ref<engine::GameObject> mRewardSpot;
    engine::Ref<engine::GameObject> mConfettiSpot;
    bool mOpened = false;
    int mIndex = -1;
};
