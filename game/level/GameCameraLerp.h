// Flies the level camera to a point in one second with an eased start and stop; the boss
// levels use it to zoom from board to board and back out to the whole picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class GameCameraLerp : public engine::Component {
  public:
    // Progress per second.
    static constexpr float SPEED = 1.0f;

    const char* typeName() const override { return "GameCameraLerp"; }

    // From wherever the camera is now, in world space; a flight still running is dropped, so
    // a new target takes over smoothly from mid-air.
    void flyTo(engine::Vec3 to);

    // Running while the camera is on its way; ends the frame after it arrived.
    const engine::SequenceHandle& FlyCoroutine() const { return mFlyCoroutine; }
    bool flying() const { return mFlyCoroutine.running(); }

  private:
    engine::Task fly(engine::Vec3 from, engine::Vec3 to);

    engine::SequenceHandle mFlyCoroutine;
};
