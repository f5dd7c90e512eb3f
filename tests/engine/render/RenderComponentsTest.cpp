// Cameras, renderers and colliders built from a template: every field lands, and a value that
// does not parse is logged while the rest of the object is still built.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// One template carries three mistakes among its valid fields: a `fieldOfView` that is no number, a
// sprite image that cannot be decoded, and a `mesh` attribute on a SpriteRenderer. Each must leave
// a log line and cost nothing but its own field.
TEST_F(RenderTest, TemplatesSetEveryRenderField) {
    // The material resource is red, while the wall's `materialColor` below is green. Finding green
    // on the wall shows that the component's colour is applied over the loaded material.
    Resources::setMemory("mat/wall", "<material shader=\"unlit/texture_detail\">"
                                     "<color name=\"_Color\" value=\"#ff0000\"/></material>");
    Resources::setMemory("ui/skin/dot.png", std::string("not an image"));
    Resources::setMemory(
        "test/room_pref",
        "<object name=\"room\">"
        "  <object name=\"camera\" tag=\"MainCamera\">"
        "    <component type=\"Camera\" orthographic=\"true\" orthographicSize=\"7.5\""
        "      near=\"0.1\" far=\"50\" backgroundColor=\"#102030\" clearFlags=\"depth\""
        "      depth=\"3\" cullingMask=\"5\" rect=\"0,0,0.5,1\" fieldOfView=\"wide\"/>"
        "  </object>"
        "  <object name=\"wall\" layer=\"2\">"
        "    <component type=\"MeshRenderer\" mesh=\"box\" size=\"2,3,0.5\" material=\"mat/wall\""
        "      materialColor=\"#00ff00\" sortingOrder=\"4\" sortingLayer=\"1\"/>"
        "    <component type=\"BoxCollider\" center=\"0,1,0\" size=\"2,3,0.5\"/>"
        "  </object>"
        "  <object name=\"floor\">"
        "    <component type=\"PlaneCollider\" size=\"10,10\"/>"
        "    <component type=\"SpriteRenderer\" color=\"#ffffff80\" flipX=\"true\""
        "      drawMode=\"sliced\" size=\"2,1\" sprite=\"ui/skin/dot.png\" mesh=\"x\"/>"
        "  </object>"
        "</object>");
    // The capture must exist before `instantiate`, because the bad values are reported while the
    // objects are being built.
    LogCapture log;
    GameObject* room = instantiate("test/room_pref");
    ASSERT_TRUE(room);

    Camera* camera = room->find("camera")->getComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->orthographicSize(), 7.5f);
    EXPECT_EQ(camera->farClipPlane(), 50.0f);
    EXPECT_EQ(camera->clearFlags(), Camera::ClearFlags::DepthOnly);
    // The mask has one bit per layer: 5 is binary 101, so this camera draws layers 0 and 2.
    EXPECT_EQ(camera->cullingMask(), 5u);
    EXPECT_EQ(camera->rect(), (Rect{0, 0, 0.5f, 1}));
    EXPECT_EQ(camera->fieldOfView(), 60.0f) << "a bad value keeps the default";
    EXPECT_EQ(Camera::main(), camera);

    MeshRenderer* wall = room->find("wall")->getComponent<MeshRenderer>();
    ASSERT_TRUE(wall && wall->mesh());
    // A box needs 24 vertices, four for each of its six faces, since corners are not shared
    // between faces. It is centred on its origin, so a height of 3 puts the top at 1.5.
    EXPECT_EQ(wall->mesh()->vertexCount(), 24);
    EXPECT_NEAR(wall->mesh()->bounds().max.y, 1.5f, 1e-6f);
    EXPECT_EQ(wall->material().shaderName(), "unlit/texture_detail");
    EXPECT_EQ(wall->material().color(), Color(0, 1, 0));
    EXPECT_EQ(wall->sortingOrder(), 4);
    EXPECT_EQ(wall->sortingLayer(), 1);

    SpriteRenderer* sprite = room->find("floor")->getComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->sprite()) << "the damaged image was refused";
    EXPECT_TRUE(sprite->flipX());
    EXPECT_EQ(sprite->drawMode(), SpriteRenderer::DrawMode::Sliced);
    EXPECT_EQ(sprite->material().shaderName(), "sprite");
    EXPECT_TRUE(log.contains("texture ui/skin/dot.png"));
    EXPECT_TRUE(log.contains("fieldOfView"));
    EXPECT_TRUE(log.contains("mesh"));

    // The template's colliders answer ray casts at once.
    RaycastHit hit;
    // The mask `1u << 2` admits only the wall's layer. The box is 0.5 deep, so its front face lies
    // at z = -0.25, and a ray starting at z = -10 travels 9.75 to reach it.
    ASSERT_TRUE(Physics::raycast(Ray({0, 1, -10}, {0, 0, 1}), hit, 100, 1u << 2));
    EXPECT_NEAR(hit.distance, 9.75f, 1e-4f);
    // The same ray with only layer 0 in the mask passes through the wall and finds the floor,
    // which names no layer and so is on layer 0.
    ASSERT_TRUE(Physics::raycast(Ray({0, 1, -10}, {0, 0, 1}), hit, 100, 1u));
    EXPECT_EQ(hit.transform()->gameObject().name(), "floor");
}

} // namespace
