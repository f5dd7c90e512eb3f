// A coin (or a key) that flies across the interface on a gentle sideways arc to a target,
// spinning as it goes, calls back when it lands and removes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

#include <functional>

class FlyingCoinScript : public engine::Component {
  public:
    using FuncOnFinish = std::function<void()>;

    const char* typeName() const override { return "FlyingCoinScript"; }

    // From where the coin is now to where `target` is now (both in world space).
    void fly(engine::Transform* target);
    void fly(engine::Vec3 target);

    // Set by the caller after fly(); runs in the frame the coin lands.
    FuncOnFinish OnFinish;

    bool Flying() const { return mFlight.running(); }
    float T() const { return mT; }

    static constexpr float SPEED = 2.0f; // a flight lasts half a second

  private:
    engine::Task flyCoroutine(engine::Vec3 from, engine::Vec3 to);

    float mT = 0.0f;
    engine::SequenceHandle mFlight;
};
