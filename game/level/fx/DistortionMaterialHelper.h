// Drives the wobble strength ("_DistortionIntensity") of its mesh's distortion material: every
// distortion starts from one strength drawn once per run, and can glide to another over time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

class DistortionMaterialHelper : public engine::Component {
  public:
    enum class State { Idle = 0, Changing = 1 };

    // The range the shared starting strength is drawn from.
    static constexpr float BASE_MIN = 0.1f;
    static constexpr float BASE_MAX = 0.4f;

    const char* typeName() const override { return "DistortionMaterialHelper"; }
    void start() override;
    void update(float dt) override;

    // Glides from the strength now shown to `dest` over `time` seconds (at once for no time).
    void StartChangeDistortion(float dest, float time);

    // The starting strength every distortion shares; 0 until the first one starts.
    static float baseDistortionValue() { return sBaseDistortionValue; }
    static void setBaseDistortionValue(float value) { sBaseDistortionValue = value; }

    engine::Material* mat() const;
    float dest() const { return mDest; }
    float time() const { return mTime; }
    float alpha() const { return mAlpha; }
    float currentDistortion() const { return mCurrentDistortion; }
    State state() const { return mState; }

    static constexpr const char* PROPERTY = "_DistortionIntensity";

  private:
    inline static float sBaseDistortionValue = 0.0f;

    engine::Ref<engine::MeshRenderer> mRenderer;
    float mDest = 0.0f;
    float mTime = 0.0f;
    float mAlpha = 0.0f;
    float mCurrentDistortion = 0.0f;
    State mState = State::Idle;
};
