// The camera flight: eased from where the camera is, in world space, exactly on the target
// after one second, and taken over smoothly by a new target.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/GameCameraLerp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;

class CameraLerpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::shutdown();
        engine::Engine::initialize();
        // The camera sits under a moved parent, as the level's does under "camera_object".
        auto* rig = engine::GameObject::create("camera_object");
        rig->transform().setLocalPosition({10, 0, 0});
        auto* camera = engine::GameObject::create("camera", &rig->transform());
        camera->transform().setLocalPosition({0, 0, -5});
        mLerp = &camera->addComponent<GameCameraLerp>();
        engine::Engine::step(0.0f);
    }
    void TearDown() override { engine::Engine::shutdown(); }

    Vec3 position() const { return mLerp->transform().position(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(0.25f);
    }
    static void expectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    GameCameraLerp* mLerp = nullptr;
};

} // namespace

TEST_F(CameraLerpTest, FliesFromItsWorldPositionToTheTargetInOneEasedSecond) {
    const Vec3 from{10, 0, -5}, to{12, 2, -19};
    mLerp->flyTo(to);
    EXPECT_TRUE(mLerp->flying());
    EXPECT_EQ(position(), from);

    frames(1);
    // Eased: a quarter of the time covers far less than a quarter of the way.
    const float eased = (1.0f - std::cos(engine::PI / 4.0f)) / 2.0f;
    expectNear(position(), from + (to - from) * eased);
    frames(1);
    expectNear(position(), (from + to) * 0.5f);
    frames(2);
    EXPECT_EQ(position(), to);
    EXPECT_TRUE(mLerp->flying());
    frames(1);
    EXPECT_FALSE(mLerp->flying());
    EXPECT_EQ(position(), to);
}

TEST_F(CameraLerpTest, ANewTargetTakesOverFromWhereTheCameraIsNow) {
    mLerp->flyTo({10, 8, -5});
    frames(2);
    const Vec3 midway = position();
    expectNear(midway, {10, 4, -5});

    const Vec3 next{0, 4, -5};
    mLerp->flyTo(next);
    frames(2);
    // Only the new flight moves the camera: halfway from where it was to the new target.
    expectNear(position(), (midway + next) * 0.5f);
    frames(3);
    EXPECT_EQ(position(), next);
    EXPECT_FALSE(mLerp->flying());
}
