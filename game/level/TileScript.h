// One tile of a board: the cell it belongs to when the picture is whole, the cell it stands in
// now, and how it is placed on the board plane (resting on its cell or flying between points).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/level/IntVec2.h"
#include "game/level/Tessellation.h"

class TileScript : public engine::Component {
  public:
    enum class FlyMode { None = 0, Line = 1, Sin = 2 };

    // --- Board state: what the board reads and rewrites -----------------------------------
    ::Tessellation* Tessellation() const { return mTessellation; }
    void setTessellation(::Tessellation* tessellation) { mTessellation = tessellation; }
    // Fixed for life: the tile's cell in the solved picture.
    IntVec2 RightPosition() const { return mRightPosition; }
    void setRightPosition(IntVec2 position) { mRightPosition = position; }
    // Rewritten by the board's swaps and by the player's moves; the screen follows only when
    // the tile is placed.
    IntVec2 CurrentPosition() const { return mCurrentPosition; }
    void setCurrentPosition(IntVec2 position) { mCurrentPosition = position; }

    // --- Flight ----------------------------------------------------------------------------
    FlyMode Flying() const { return mFlying; }
    engine::Vec3 FlyFrom() const { return mFlyFrom; }
    engine::Vec3 FlyTo() const { return mFlyTo; }
    float FlyProgress() const { return mFlyProgress; }

    // Starts a flight from wherever the tile is drawn now.
    void flyTo(engine::Vec3 pos, bool sin) {
        mFlyFrom = transform().localPosition();
        mFlyTo = pos;
        mFlyProgress = 0.0f;
        mFlying = sin ? FlyMode::Sin : FlyMode::Line;
    }

    void finishFlight() {
        if (mFlying == FlyMode::None)
            return;
        mFlying = FlyMode::None;
        updatePosition();
    }

    // Places the tile for its fly mode, in the board plane's frame. A hop is drawn as a
    // straight move here.
    void updatePosition() {
        if (mFlying == FlyMode::None) {
            if (mTessellation)
                transform().setLocalPosition(
                    mTessellation->getTargetPosition(mCurrentPosition.x, mCurrentPosition.y));
            transform().setLocalScale(engine::Vec3::one());
            return;
        }
        transform().setLocalPosition(engine::Vec3::lerp(mFlyFrom, mFlyTo, mFlyProgress));
    }

  private:
    ::Tessellation* mTessellation = nullptr;
    IntVec2 mRightPosition;
    IntVec2 mCurrentPosition;
    FlyMode mFlying = FlyMode::None;
    engine::Vec3 mFlyFrom;
    engine::Vec3 mFlyTo;
    float mFlyProgress = 0.0f;
};
