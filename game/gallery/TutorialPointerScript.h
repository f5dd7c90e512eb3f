// A hand that blinks over a gallery button to point the player at it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}

class TutorialPointerScript : public engine::Component {
  public:
    const char* typeName() const override { return "TutorialPointerScript"; }
    void onCreate() override;

    void enable();
    void disable();
    void setInactive();
    void setPressed();
    void setUnpressed();
    bool Blinking() const { return mBlink.running(); }

  private:
    engine::Task blinkSequence();

    engine::Ref<engine::GameObject> mUnpressed;
    engine::Ref<engine::GameObject> mClick;
    engine::Ref<engine::GameObject> mPressed;
    engine::SequenceHandle mBlink;
};
