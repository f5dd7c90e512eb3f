// Screen, viewport and world conversions of perspective and orthographic cameras: a ray
// through a screen point passes through every world point that projects there.
#include "RenderFixture.h"

#include <cmath>

using namespace engine;
using rendertest::RenderTest;

namespace {

float distanceToRay(const Ray& ray, Vec3 p) {
    Vec3 d = p - ray.origin;
    return (d - ray.direction * Vec3::dot(d, ray.direction)).length();
}

struct CameraCase {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Rect viewport;
};

TEST_F(RenderTest, ScreenRaysAndWorldProjectionsAgree) {
    const CameraCase cases[] = {
        {"perspective", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        {"perspective turned", false, {3, -2, -12}, {10, -25, 5}, {0, 0, 1, 1}},
        {"orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        {"orthographic turned", true, {1, 4, -8}, {-15, 30, 0}, {0, 0, 1, 1}},
        {"perspective in half the screen", false, {0, 1, -10}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-3, 4, 10}, {0.2f, 0.1f, -2}};
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = makeCamera(c.position, c.orthographic);
        camera.transform().setRotation(Quat::euler(c.euler));
        camera.setRect(c.viewport);
        for (Vec3 p : points) {
            Vec3 screen = camera.worldToScreenPoint(p);
            ASSERT_GT(screen.z, 0.0f);
            Ray ray = camera.screenPointToRay(screen.xy());
            EXPECT_LT(distanceToRay(ray, p), 1e-3f);
            Vec3 back = camera.screenToWorldPoint(screen);
            EXPECT_LT((back - p).length(), 1e-3f);
            Vec3 viewport = camera.worldToViewportPoint(p);
            EXPECT_LT((camera.viewportToWorldPoint(viewport) - p).length(), 1e-3f);
        }
        GameObject::destroy(&camera.gameObject());
        Engine::step(0.0f);
    }
}

TEST_F(RenderTest, ScreenOriginIsBottomLeftAndTheCentreLooksForward) {
    Camera& camera = makeCamera({0, 0, -10});
    camera.setFieldOfView(60);
    Ray centre = camera.screenPointToRay({270, 480});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.x, 0.0f, 1e-4f);

    // A point up and to the right lands up and to the right of the centre, in pixels.
    Vec3 s = camera.worldToScreenPoint({1, 1, 0});
    EXPECT_GT(s.x, 270.0f);
    EXPECT_GT(s.y, 480.0f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // The top edge of the screen sits at half the field of view.
    Ray top = camera.screenPointToRay({270, 960});
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * RAD2DEG, 30.0f, 1e-3f);
    EXPECT_NEAR(camera.aspect(), 540.0f / 960.0f, 1e-6f);

    // Orthographic rays are parallel, their origins spread over 2 x size in height.
    camera.setOrthographic(true);
    camera.setOrthographicSize(5);
    Ray bottom = camera.screenPointToRay({270, 0});
    Ray up = camera.screenPointToRay({270, 960});
    EXPECT_NEAR(up.origin.y - bottom.origin.y, 10.0f, 1e-4f);
    EXPECT_NEAR(Vec3::dot(up.direction, bottom.direction), 1.0f, 1e-6f);
}

TEST_F(RenderTest, CamerasOfATargetUseItsSize) {
    Camera& camera = makeCamera();
    camera.setTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    EXPECT_EQ(camera.pixelRect(), (Rect{0, 0, 200, 100}));
    // A degenerate screen never makes the projection divide by zero.
    camera.setTargetTexture(nullptr);
    Screen::setSize(0, 0);
    EXPECT_GT(camera.aspect(), 0.0f);
}

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheLowestDepth) {
    Camera& a = makeCamera();
    Camera& b = makeCamera();
    a.setDepth(2);
    b.setDepth(1);
    EXPECT_EQ(Camera::main(), &b);
    a.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &a);
    a.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &b);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

} // namespace
