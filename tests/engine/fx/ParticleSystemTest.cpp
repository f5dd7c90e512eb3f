// The particle component in a scene: settings from templates, play on awake, the stop actions
// and camera-facing geometry in the object's space.
#include "engine/fx/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every test gets a freshly started engine. Files in memory and cached templates are dropped at
// the end, since they would otherwise reach the next test.
class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::initialize(); }
    void TearDown() override {
        Engine::shutdown();
        Resources::clearMemory();
        Template::clearCache();
    }
    // Timings in these tests are multiples of the default quarter second, so lifetimes and
    // durations end exactly on a frame.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            Engine::step(dt);
    }
    ParticleSystem* fromTemplate(const std::string& attributes) {
        Resources::setMemory("test/particles_pref",
                             "<object name=\"fx\"><component type=\"ParticleSystem\" " +
                                 attributes + "/></object>");
        // Every call reuses the same path, so a template cached earlier would hide the new
        // attributes.
        Template::clearCache();
        GameObject* object = instantiate("test/particles_pref");
        // A null result means that the object or its component could not be made, hence the
        // callers' ASSERT_TRUE before the first use.
        return object ? object->getComponent<ParticleSystem>() : nullptr;
    }
};

} // namespace

TEST_F(ParticleSystemTest, TemplateFieldsFillTheSettings) {
    ParticleSystem* p = fromTemplate(
        R"(duration="0.5" looping="false" startLifetime="0.8..1.2" startSpeed="3" )"
        R"(startColor="#ffd700ff..#ffffffff" bursts="0:20;0.25:5..10" rateOverTime="0" )"
        R"(shape="circle" shapeRadius="0.3" gravity="0,-9.8,0" drag="0.5" space="world" )"
        R"(colorOverLifetime="0:#ffffffff;1:#ffffff00" sizeOverLifetime="0:1;1:0" )"
        R"(maxParticles="64" texture="particles/coin" blend="additive" sortingOrder="1001" )"
        R"(stopAction="destroy" playOnAwake="false")");
    ASSERT_TRUE(p);
    const auto& s = p->settings();
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_FALSE(s.looping);
    EXPECT_FLOAT_EQ(s.startLifetime.min, 0.8f);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 1.2f);
    // The blue byte of ffd700 is 00.
    EXPECT_FLOAT_EQ(s.startColor.min.b, 0.0f);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(s.bursts[1].time, 0.25f);
    // A burst reads as time, colon, count, and the count may itself be a range, here 5 to 10.
    EXPECT_FLOAT_EQ(s.bursts[1].count.max, 10.0f);
    EXPECT_EQ(s.shape, ParticleSimulation::Shape::Circle);
    EXPECT_EQ(s.gravity, Vec3(0, -9.8f, 0));
    EXPECT_EQ(s.space, ParticleSimulation::Space::World);
    EXPECT_EQ(s.colorOverLifetime.keys().size(), 2u);
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.evaluate(0.5f), 0.5f);
    EXPECT_EQ(s.maxParticles, 64);
    EXPECT_EQ(p->texturePath(), "particles/coin");
    EXPECT_EQ(p->blend(), ParticleSystem::Blend::Additive);
    EXPECT_EQ(p->sortingOrder(), 1001);
    EXPECT_EQ(p->stopAction(), ParticleSystem::StopAction::Destroy);
    EXPECT_FALSE(p->playOnAwake());
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, BadFieldValuesAreLoggedAndKeepTheirDefaults) {
    // Fields are parsed while the template is instantiated, so the capture has to start before
    // that.
    LogCapture log;
    ParticleSystem* p = fromTemplate(R"(bursts="0:lots" shape="torus" startSize="big" )"
                                     R"(maxParticles="-4" colorOverLifetime="0:#zz")");
    ASSERT_TRUE(p);
    const auto& s = p->settings();
    EXPECT_TRUE(s.bursts.empty());
    EXPECT_EQ(s.shape, ParticleSimulation::Shape::Cone);
    EXPECT_FLOAT_EQ(s.startSize.min, 1.0f);
    // A negative cap is rejected like unreadable text: the default stays, rather than a value
    // clamped to 0.
    EXPECT_EQ(s.maxParticles, 1000);
    EXPECT_TRUE(s.colorOverLifetime.empty());
    EXPECT_TRUE(log.contains("bursts"));
    EXPECT_TRUE(log.contains("shape"));
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAndDestroysItsObjectWhenDone) {
    ParticleSystem* p = fromTemplate(R"(duration="0.5" looping="false" rateOverTime="0" )"
                                     R"(bursts="0:6" startLifetime="0.5" stopAction="destroy")");
    ASSERT_TRUE(p);
    // Once the object is destroyed, p dangles. The Ref turns false instead and can still be
    // tested.
    const Ref<GameObject> object(&p->gameObject());
    EXPECT_TRUE(p->isPlaying());
    frames(1);
    // The first frame emits the burst at age 0. The second brings it to 0.25 and the third to 0.5,
    // its lifetime, which is why the object lasts three frames.
    EXPECT_EQ(p->particleCount(), 6);
    frames(1);
    EXPECT_TRUE(p->isAlive());
    frames(1); // the burst's particles die, emission ended: the object goes at the frame's end
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, DisableActionAndManualPlay) {
    ParticleSystem* p =
        fromTemplate(R"(duration="0.25" looping="false" rateOverTime="0" )"
                     R"(startLifetime="0.25" stopAction="disable" playOnAwake="false")");
    ASSERT_TRUE(p);
    frames(3);
    EXPECT_TRUE(p->gameObject().activeSelf()); // never played, nothing to stop
    // Emitting by hand is enough to arm the stop action: the particles die after one frame of
    // 0.25, and the object is then disabled although play() was never called. It is not destroyed,
    // so p stays valid.
    p->emit(3);
    EXPECT_EQ(p->particleCount(), 3);
    frames(1);
    EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(ParticleSystemTest, StopKeepsParticlesUntilTheyDie) {
    GameObject* object = GameObject::create("coins");
    ParticleSystem& p = object->addComponent<ParticleSystem>();
    // Settings changed after the component is added still count, because nothing is emitted before
    // the first frame. Playing on awake is the default, so no play() is needed.
    p.settings().rateOverTime = 8;
    p.settings().startLifetime = 0.5f;
    frames(2);
    // 8 per second makes 2 per frame, so there are two pairs, one frame apart in age. The next
    // frame ends only the older pair.
    ASSERT_EQ(p.particleCount(), 4);
    p.stop();
    frames(1);
    EXPECT_EQ(p.particleCount(), 2); // the oldest two died, no new ones came
    frames(2);
    EXPECT_FALSE(p.isAlive());
    // A system that has run out can be started again; one frame at 8 per second gives 2.
    p.play();
    frames(1);
    EXPECT_EQ(p.particleCount(), 2);
    p.stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LocalGeometryFollowsTheObjectsScaleAndFacesTheCamera) {
    GameObject* object = GameObject::create("confetti");
    object->transform().setLocalScale({2, 2, 2});
    object->transform().setLocalEulerAngles({0, 0, 90});
    ParticleSystem& p = object->addComponent<ParticleSystem>();
    // Leaves the single particle emitted by hand as the only one.
    p.setPlayOnAwake(false);
    p.settings().startSpeed = 0;
    p.settings().startSize = 1;
    p.emit(1);
    std::vector<ParticleSimulation::Vertex> vertices;
    std::vector<uint32_t> indices;
    ASSERT_EQ(p.buildGeometry({1, 0, 0}, {0, 1, 0}, vertices, indices), 1);
    // The vertices are in the simulation's space, here the object's own, so they need this matrix
    // before being compared with the camera axes.
    const Mat4 toWorld = p.simulationToWorld();
    const Vec3 a = toWorld.transformPoint(vertices[0].position);
    const Vec3 c = toWorld.transformPoint(vertices[2].position);
    // Corner to corner in the world: along the camera's right and up, twice the size.
    EXPECT_NEAR(c.x - a.x, 2.0f, 1e-4f);
    // The object is rolled by 90 degrees, yet the quad must stay aligned with the camera; only the
    // scale of 2 shows in its size.
    EXPECT_NEAR(c.y - a.y, 2.0f, 1e-4f);
    EXPECT_NEAR(c.z - a.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, IsARendererWithOneQuadPerParticle) {
    ParticleSystem* p =
        fromTemplate(R"(rateOverTime="0" bursts="0:5" blend="additive" )"
                     R"(space="world" shape="point" startSpeed="0" sortingOrder="1001")");
    ASSERT_TRUE(p);
    // The burst fires in the first frame, so moving the object beforehand makes the particles
    // appear at x = 3.
    p->gameObject().transform().setPosition({3, 0, 0});
    frames(1);
    BaseRenderer& renderer = *p;
    EXPECT_EQ(renderer.sortingOrder(), 1001);
    EXPECT_EQ(renderer.material().shaderName(), "particles/additive");
    EXPECT_TRUE(renderer.material().mainTexture()); // the soft dot stands in for a texture
    BaseRenderer::Geometry g;
    ASSERT_TRUE(renderer.geometry(g));
    ASSERT_TRUE(g.vertices);
    EXPECT_EQ(g.vertices->size(), 5u * 4u);
    EXPECT_EQ(g.indices->size(), 5u * 6u);
    // World-space particles are not moved again by the object's matrix.
    EXPECT_NEAR(g.center.x, 3.0f, 1e-4f);
    // Copied out because the next geometry() call fills the same struct again.
    const uint64_t stamp = g.stamp;
    frames(1);
    ASSERT_TRUE(renderer.geometry(g));
    EXPECT_NE(g.stamp, stamp); // particles aged: new geometry

    p->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    // With no particles left there is nothing to draw, and geometry() says so by returning false.
    EXPECT_FALSE(renderer.geometry(g));
}
