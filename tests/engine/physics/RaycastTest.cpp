// Ray casts against boxes and planes: where they hit, how far, which side faces the ray, and
// what a cast ignores (distance, layers, inactive colliders).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The engine is started and shut down around each test, so colliders left by one cannot be hit by
// the rays of another.
class RaycastTest : public testing::Test {
  protected:
    void SetUp() override { Engine::initialize(); }
    void TearDown() override { Engine::shutdown(); }
};

// Compares each component within 1e-4, since rotation and division leave small rounding errors.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(RaycastTest, BoxesAreHitOnTheFaceTheRayMeets) {
    GameObject* go = GameObject::create("box");
    go->transform().setPosition({0, 0, 5});
    auto& box = go->addComponent<BoxCollider>();
    // Centred on (0, 0, 5) with sides of 2, the box spans -1 to 1 in x and y and 4 to 6 in z. The
    // expected points below follow from this: a ray falling from y = 10 meets the top at y = 1,
    // after 9 units.
    box.setSize({2, 2, 2});

    const struct {
        const char* name;
        Ray ray;
        // When this is false, the point, normal and distance after it are not checked. A ray that
        // starts inside the box counts as a miss, even though it would cross a face on its way
        // out.
        bool hit;
        Vec3 point;
        Vec3 normal;
        float distance;
    } cases[] = {
        {"straight on", Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 4}, {0, 0, -1}, 4},
        {"from above", Ray({0.5f, 10, 5}, {0, -1, 0}), true, {0.5f, 1, 5}, {0, 1, 0}, 9},
        {"from behind", Ray({0, 0, 10}, {0, 0, -1}), true, {0, 0, 6}, {0, 0, 1}, 4},
        {"slanted", Ray({-3, 0, 5}, {1, 0, 0}), true, {-1, 0, 5}, {-1, 0, 0}, 2},
        {"passing by", Ray({0, 1.5f, 0}, {0, 0, 1}), false, {}, {}, 0},
        {"facing away", Ray({0, 0, 0}, {0, 0, -1}), false, {}, {}, 0},
        {"from inside", Ray({0, 0, 5}, {0, 0, 1}), false, {}, {}, 0},
        {"parallel outside", Ray({0, 3, 0}, {0, 0, 1}), false, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_EQ(box.raycast(c.ray, 100, hit), c.hit);
        if (!c.hit)
            continue;
        expectNear(hit.point, c.point);
        expectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_EQ(hit.collider, &box);
    }
}

TEST_F(RaycastTest, CollidersFollowRotationAndScale) {
    GameObject* go = GameObject::create("turned");
    go->transform().setPosition({0, 0, 10});
    // The turn and the uneven scale together make the cast go through the full transform; a test
    // against the unrotated box would give another point and normal.
    go->transform().setRotation(Quat::euler(0, 45, 0));
    go->transform().setLocalScale({2, 1, 1});
    auto& box = go->addComponent<BoxCollider>();
    box.setCenter({0, 0, 0});
    box.setSize({1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(box.raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
    // The hit lies on the box's surface: half a unit from its centre in local space.
    Vec3 local = go->transform().inverseTransformPoint(hit.point);
    // Whichever face is hit, the largest local coordinate is 0.5. The inverse transform undoes the
    // scale, so this holds although the box is 2 units wide in the world.
    EXPECT_NEAR(std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)}), 0.5f,
                1e-4f);
    // Uneven scale changes the length of a transformed normal, so it has to be brought back to 1.
    EXPECT_NEAR(hit.normal.length(), 1.0f, 1e-4f);
    EXPECT_LT(hit.normal.z, 0.0f) << "the normal faces the ray";
    // The ray starts at the origin and runs along z, so the world distance equals the z of the
    // hit. A distance measured in the box's scaled space would differ.
    EXPECT_NEAR(hit.distance, hit.point.z, 1e-4f);
}

TEST_F(RaycastTest, PlanesAreHitFromEitherSideAndMayBeBounded) {
    GameObject* go = GameObject::create("backplane");
    go->transform().setPosition({1, 2, 3});
    auto& plane = go->addComponent<PlaneCollider>();
    RaycastHit hit;
    // From z = -7 to the plane at z = 3 is 10 units along z, so x grows by 6 and y by 8, giving
    // (7, 10, 3).
    ASSERT_TRUE(plane.raycast(Ray({1, 2, -7}, {0.6f, 0.8f, 1}), 1000, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-5f);
    expectNear(hit.point, {7, 10, 3});
    expectNear(hit.normal, {0, 0, -1});
    // From the other side the normal turns around, so that it faces the ray in both cases.
    ASSERT_TRUE(plane.raycast(Ray({0, 0, 9}, {0, 0, -1}), 1000, hit));
    expectNear(hit.normal, {0, 0, 1});
    EXPECT_FALSE(plane.raycast(Ray({0, 0, 0}, {1, 0, 0}), 1000, hit)) << "parallel";

    // Until a size is set the plane has no edges. Now it reaches one unit each way from (1, 2),
    // that is x from 0 to 2 and y from 1 to 3, so x = 1.9 hits and x = 2.1 misses.
    plane.setSize({2, 2});
    EXPECT_TRUE(plane.raycast(Ray({1.9f, 2.9f, 0}, {0, 0, 1}), 1000, hit));
    EXPECT_FALSE(plane.raycast(Ray({2.1f, 2, 0}, {0, 0, 1}), 1000, hit));
}

TEST_F(RaycastTest, PhysicsFindsTheNearestEligibleCollider) {
    // Places a box on the z axis in the given layer. The pointer it returns belongs to the game
    // object and is good until that is destroyed.
    auto boxAt = [](float z, int layer) {
        GameObject* go = GameObject::create("box");
        go->setLayer(layer);
        go->transform().setPosition({0, 0, z});
        return &go->addComponent<BoxCollider>();
    };
    BoxCollider* near = boxAt(5, 0);
    BoxCollider* far = boxAt(10, 0);
    BoxCollider* other = boxAt(2, 8);
    Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    // The mask has one bit per layer. Clearing bit 8 leaves out the box at z = 2, so the one at z
    // = 5 is the nearest left.
    ASSERT_TRUE(Physics::raycast(ray, hit, 1000, ~(1u << 8)));
    EXPECT_EQ(hit.collider, near);
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.collider, other);
    EXPECT_EQ(hit.transform(), &other->transform());
    EXPECT_FALSE(Physics::raycast(ray, hit, 1.0f)) << "beyond the maximum distance";
    EXPECT_FALSE(Physics::raycast(ray, hit, 1000, 0)) << "no layers";

    // A collider drops out in two ways: its object is inactive, or the component itself is
    // disabled. With both nearer boxes out, the farthest is found.
    near->gameObject().setActive(false);
    other->setEnabled(false);
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.collider, far);

    near->gameObject().setActive(true);
    auto all = Physics::raycastAll(ray);
    // The box at z = 2 is still disabled, which leaves two hits, ordered from near to far.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);

    GameObject::destroy(&far->gameObject());
    // The check comes after a full engine step; nothing here promises that the collider is gone
    // before it.
    Engine::step(0.0f);
    EXPECT_EQ(Physics::raycastAll(ray).size(), 1u) << "a destroyed collider is gone";
}

} // namespace
