// A quick flash of light on its child "flash": it shows at half brightness and half length
// along one axis for a quarter of a second, then removes its whole object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

class FlashScript : public engine::Component {
  public:
    // Progress per second: the flash lasts a quarter of a second.
    static constexpr float SPEED = 4.0f;
    // The flash holds this brightness and this stretch for its whole short life.
    static constexpr float FLASH_ALPHA = 0.5f;
    static constexpr float FLASH_SCALE = 0.5f;

    const char* typeName() const override { return "FlashScript"; }
    void onCreate() override;
    void onEnable() override;

    // The flash's additive tint: brightness `alpha` on every channel, alpha channel 1.
    void setAlpha(float alpha);
    // The flash's stretch: its original scale with z (horizontal flashes) or x multiplied.
    void setScale(float scale);

    engine::Vec3 InitialScale() const { return mInitialScale; }
    engine::Vec3 InitialPosition() const { return mInitialPosition; }
    engine::MeshRenderer* Renderer() const { return mRenderer.get(); }
    bool Horizontal() const { return mHorizontal; }
    void setHorizontal(bool horizontal) { mHorizontal = horizontal; }
    float Progress() const { return mProgress; }

  private:
    friend void registerLevelFxComponents();

    engine::Task life();

    engine::Vec3 mInitialScale = engine::Vec3::one();
    engine::Vec3 mInitialPosition;
    engine::Ref<engine::MeshRenderer> mRenderer;
    engine::Ref<engine::GameObject> mFlash;
    bool mHorizontal = true;
    float mProgress = 0.0f;
    engine::SequenceHandle mLife;
};
