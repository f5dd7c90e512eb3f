// The gallery camera's inertial scroller, on the camera rig: a flick hands it a speed, it glides
// the rig along the wall with resistance past the end spots, slows down and, when it has
// nearly stopped, asks the gallery to fly to a spot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GalleryScript;

class GalleryCameraInertial : public engine::Component {
  public:
    enum class Scrolling { Disabled = 0, Left = 1, Right = 2 };

    // How far beyond an end spot the rig can be pulled, in scene units.
    static constexpr float EDGE = 5.0f;
    static constexpr float STOP_VELOCITY = 10.0f;
    static constexpr float STEP = 0.01f;

    const char* typeName() const override { return "GalleryCameraInertial"; }
    void update(float dt) override;

    // Moves the rig by `val` along x, less and less past the end spots; answers the x moved.
    float slide(float val);
    void applyForce(float force);
    bool cancelScrolling();
    bool IsScrolling() const { return mScrolling != Scrolling::Disabled; }
    Scrolling State() const { return mScrolling; }
    float Velocity() const { return mVelocity; }
    float LastForce() const { return mLastForce; }

    engine::Ref<::GalleryScript> GalleryScript;

  private:
    void finish();

    Scrolling mScrolling = Scrolling::Disabled;
    float mVelocity = 0.0f;
    float mLastForce = 0.0f;
};
