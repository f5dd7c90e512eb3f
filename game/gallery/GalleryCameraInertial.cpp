// The gallery camera's inertial scroller: slide with edge resistance, glide, settle.
#include "game/gallery/GalleryCameraInertial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gallery/GalleryScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Resistance acts only on movement away from the wall; coming back is free. With the first spot at
// 0 and the rig at -2, a move of -1 is scaled by (-2 + 5) / 5 and becomes -0.6; at -5 it becomes
// 0. The result tells update how much was held back.
float GalleryCameraInertial::slide(float val) {
    const ::GalleryScript* gallery = GalleryScript.get();
    if (gallery && !gallery->PictureSpots.empty()) {
        const float first = gallery->PictureSpots.front().x;
        const float last = gallery->PictureSpots.back().x;
        const float x = transform().position().x;
        if (val < 0.0f && x < first)
            val *= std::max(0.0f, (x - first + EDGE) / EDGE);
        else if (val > 0.0f && x > last)
            val *= std::max(0.0f, (last - x + EDGE) / EDGE);
    }
    transform().setPosition(transform().position() + engine::Vec3(val, 0.0f, 0.0f));
    return val;
}

void GalleryCameraInertial::applyForce(float force) {
    mLastForce = force;
    mScrolling = force < 0.0f ? Scrolling::Left : Scrolling::Right;
    mVelocity = std::fabs(force);
}

// Stops without calling finish, so the rig stays where it is and no flight to a spot begins.
bool GalleryCameraInertial::cancelScrolling() {
    if (mScrolling == Scrolling::Disabled)
        return false;
    mScrolling = Scrolling::Disabled;
    return true;
}

void GalleryCameraInertial::update(float dt) {
    if (mScrolling == Scrolling::Disabled || !GalleryScript.get())
        return;
    // A step per frame, as the flick's speed was measured in frames of the finger.
    const float val = (mScrolling == Scrolling::Left ? -STEP : STEP) * mVelocity;
    const float moved = slide(val);
    // Resistance also brakes the glide: unhindered k is 0.5, with 40% held back it is 4.5, fully
    // blocked 10.5. The test avoids dividing by a zero step.
    const float k = std::fabs(val) > std::numeric_limits<float>::min()
                        ? (1.0f - std::fabs(moved / val)) * 10.0f + 0.5f
                        : 0.5f;
    // Exponential decay scaled by dt: at k = 0.5 about 3% of the speed is left after one second.
    mVelocity *= std::exp(dt * std::log(0.001f) * k);
    if (mVelocity < STOP_VELOCITY) {
        // Must come before the state is cleared, as finish reads the direction from it.
        finish();
        mScrolling = Scrolling::Disabled;
    }
}

void GalleryCameraInertial::finish() {
    ::GalleryScript* gallery = GalleryScript.get();
    if (!gallery)
        return;
    const int start = gallery->getNearestSpot(gallery->CameraBeginDragPosition.x);
    int weight = 0;
    // A flick that ends at the spot where the drag began still passes its direction on, so a short
    // but quick flick isn't lost. If the glide already reached another spot, the weight stays 0.
    if (start == gallery->getNearestSpot() && std::fabs(mLastForce) > STOP_VELOCITY)
        weight = mScrolling == Scrolling::Left ? -1 : 1;
    gallery->cameraFlyToNearestSpot(weight);
}
