// The fade-and-scale of a window panel: every image (or, lacking one, text) in the panel takes
// the animation's alpha and the panel grows from 90% to full size, or the reverse. A fade-out
// ends by destroying the panel or deactivating it; while it runs the panel takes no taps.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Processable.h"

namespace engine {
class GameObject;
}

namespace proc {

class AppearLerp : public Processable {
  public:
    // Activates the object and shows progress 0 at once.
    AppearLerp(engine::GameObject* object, bool appear, bool allowDestroy);

    void update(float dt) override;
    void instant() override;
    bool Finished() const override { return mFinished; }
    engine::GameObject* Object() const override { return mObject.get(); }

    float Progress() const { return mProgress; }
    bool Appear() const { return mAppear; }

    static constexpr float SPEED = 6.0f;
    // A step never exceeds this, so a long frame cannot skip the animation.
    static constexpr float MAX_STEP = 0.2f;
    // Objects named with this take a fifth of the alpha: shadow copies of texts.
    static constexpr const char* DARK_MARK = "_dark";
    static constexpr float DARK_ALPHA = 0.2f;
    static constexpr float MIN_SCALE = 0.9f;

  private:
    void finish();
    void applyLook();

    bool mAppear;
    engine::Ref<engine::GameObject> mObject;
    float mProgress = 0.0f;
    float mSpeed = SPEED;
    bool mAllowDestroy;
    bool mFinished = false;
};

} // namespace proc
