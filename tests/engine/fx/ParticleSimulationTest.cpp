// The particle simulation stepped with a fixed frame time: emission counts, lifetimes,
// integration, lifetime curves, stopping and the particle cap.
#include "engine/fx/ParticleSimulation.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Long-lived, motionless particles from a point, so only the emission is under test.
ParticleSimulation quietEmitter(Random& random) {
    ParticleSimulation sim(random);
    auto& s = sim.settings();
    // This outlasts the few seconds the emission tests step, so the particle count equals the
    // number emitted. Tests about expiry set a shorter lifetime.
    s.startLifetime = 100;
    s.startSpeed = 0;
    s.rateOverTime = 0;
    s.shape = ParticleSimulation::Shape::Point;
    return sim;
}

// Expected counts depend on where the steps fall as well as on the total time, so tests choose
// both steps and dt.
void run(ParticleSimulation& sim, int steps, float dt) {
    for (int i = 0; i < steps; ++i)
        sim.step(dt);
}

} // namespace

TEST(ParticleSimulation, EmissionCounts) {
    // One row of the table. The simulated time is steps * dt, and each burst is a time followed by
    // a count.
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSimulation::Burst> bursts;
        float duration;
        bool looping;
        int steps;
        float dt;
        int expected;
    };
    // The burst at 0.6 is still ahead after two steps (0.5) and has fired after three (0.75). The
    // looping row runs 9 * 0.25 = 2.25, so its one-second cycles start at 0, 1 and 2 and give 3 *
    // 4 = 12. Without looping, only the first cycle counts. The last row adds 4 from the rate to
    // 10 from the burst.
    const Case cases[] = {
        {"rate over a second", 8, {}, 5, true, 4, 0.25f, 8},
        {"rate with a frame time that does not divide it", 10, {}, 5, true, 10, 0.1f, 10},
        {"burst at the start", 0, {{0, 5}}, 5, true, 1, 0.25f, 5},
        {"burst not reached yet", 0, {{0, 5}, {0.6f, 3}}, 5, true, 2, 0.25f, 5},
        {"both bursts", 0, {{0, 5}, {0.6f, 3}}, 5, true, 3, 0.25f, 8},
        {"bursts again each loop", 0, {{0, 4}}, 1, true, 9, 0.25f, 12},
        {"no second cycle without looping", 0, {{0, 4}}, 1, false, 9, 0.25f, 4},
        {"rate stops at the end of the duration", 4, {}, 1, false, 8, 0.25f, 4},
        {"rate and burst together", 4, {{0.5f, 10}}, 5, true, 4, 0.25f, 14},
    };
    for (const Case& c : cases) {
        // A fresh generator for each row keeps the result independent of the rows before it.
        Random random(7);
        ParticleSimulation sim = quietEmitter(random);
        auto& s = sim.settings();
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.duration = c.duration;
        s.looping = c.looping;
        sim.play();
        run(sim, c.steps, c.dt);
        EXPECT_EQ(sim.particleCount(), c.expected) << c.what;
    }
}

TEST(ParticleSimulation, BurstCountRangeStaysInBounds) {
    Random random(3);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().bursts = {{0, {3, 6}}};
    // Longer than the single step of 0.05 below, so each round sees one burst and never reaches a
    // second cycle.
    sim.settings().duration = 0.1f;
    for (int i = 0; i < 20; ++i) {
        // Clearing removes the last round's particles, and stopping before playing rewinds the
        // cycle so the burst at time 0 fires again. The generator carries on, so the rounds draw
        // different counts.
        sim.clear();
        sim.stop();
        sim.play();
        sim.step(0.05f);
        EXPECT_GE(sim.particleCount(), 3);
        EXPECT_LE(sim.particleCount(), 6);
    }
}

TEST(ParticleSimulation, ParticlesExpireAtTheEndOfTheirLifetime) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().startLifetime = 1;
    // emit() adds particles directly, without play().
    sim.emit(3);
    run(sim, 3, 0.25f);
    EXPECT_EQ(sim.particleCount(), 3);
    // The fourth step brings the age to exactly 1. An age equal to the lifetime counts as expired,
    // and 0.25 adds up without rounding.
    sim.step(0.25f);
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSimulation, GravityDragAndVelocityIntegrate) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().gravity = {0, -10, 0};
    sim.emit(1);
    const int n = 10;
    const float dt = 0.1f;
    run(sim, n, dt);
    const auto& p = sim.particles()[0];
    // Semi-implicit Euler: v_k = -10 k dt, x = sum of v_k dt = -10 dt^2 n(n+1)/2.
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-4f);
    // With these numbers the result is -10 * 0.01 * 110 / 2 = -5.5. The continuous formula would
    // give -5, so this pins the order of updates: velocity first, then position.
    EXPECT_NEAR(p.position.y, -10.0f * dt * dt * n * (n + 1) / 2, 1e-4f);
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);

    ParticleSimulation moving = quietEmitter(random);
    moving.settings().velocity = {2, 0, 0};
    moving.settings().drag = 1;
    moving.settings().startSpeed = 4;
    moving.settings().shape = ParticleSimulation::Shape::Edge;
    moving.settings().shapeRadius = 0; // from the origin, straight up
    moving.emit(1);
    // Drag decays the start speed exponentially, to 4 * exp(-0.5), about 2.43, while the constant
    // velocity moves the particle by 2 * 0.5 = 1 in x.
    moving.step(0.5f);
    const auto& q = moving.particles()[0];
    EXPECT_NEAR(q.velocity.y, 4.0f * std::exp(-0.5f), 1e-4f);
    EXPECT_NEAR(q.position.x, 1.0f, 1e-5f); // the constant velocity is not dragged
}

TEST(ParticleSimulation, ColourSizeAndRotationOverLifetime) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    auto& s = sim.settings();
    s.startLifetime = 2;
    s.startSize = 4;
    s.startColor = Color(1, 0.5f, 0, 1);
    // Key times are fractions of the particle's life, not seconds: with a lifetime of 2, the size
    // key at 0.5 is reached at age 1.
    ASSERT_TRUE(s.colorOverLifetime.parse("0:#ffffffff; 1:#ffffff00"));
    ASSERT_TRUE(s.sizeOverLifetime.parse("0:0;0.5:1;1:0.5"));
    s.rotationOverLifetime = 90;
    sim.emit(1);
    // The curves already apply at emission, before any step, so the particle starts at size 4 * 0
    // = 0.
    EXPECT_FLOAT_EQ(sim.particles()[0].size, 0.0f);
    sim.step(0.5f); // a quarter of its life
    const auto& p = sim.particles()[0];
    // At a quarter of its life the size curve is halfway from 0 to 1, so 4 * 0.5 = 2. Alpha has
    // dropped by a quarter. Rotation counts elapsed time instead: 90 * 0.5 = 45.
    EXPECT_NEAR(p.size, 2.0f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f); // the gradient multiplies the start colour
    EXPECT_NEAR(p.rotation, 45.0f, 1e-4f);
    // Halfway between the keys 1 and 0.5 the curve reads 0.75, so the size is 4 * 0.75 = 3.
    sim.step(1.0f); // three quarters
    EXPECT_NEAR(sim.particles()[0].size, 3.0f, 1e-5f);
}

TEST(ParticleSimulation, StopLetsParticlesFinishUnlessCleared) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().startLifetime = 1;
    sim.settings().rateOverTime = 4;
    sim.play();
    run(sim, 2, 0.25f);
    ASSERT_EQ(sim.particleCount(), 2);
    sim.stop();
    // After stop() the two states differ: nothing more is emitted, but the system stays alive
    // while particles remain.
    EXPECT_FALSE(sim.isEmitting());
    EXPECT_TRUE(sim.isAlive());
    sim.step(0.25f);
    EXPECT_EQ(sim.particleCount(), 2); // no new ones, the old ones live on
    // Together with the step above, a full second has passed since stop(), so even the newest
    // particle has reached its lifetime of 1.
    run(sim, 3, 0.25f);
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_FALSE(sim.isAlive());
    EXPECT_FALSE(sim.isPlaying());

    sim.play();
    run(sim, 2, 0.25f);
    ASSERT_EQ(sim.particleCount(), 2);
    // With true the particles are dropped at once, and no step is needed for isAlive() to turn
    // false.
    sim.stop(true);
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSimulation, MaxParticlesCapsEmission) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().maxParticles = 10;
    sim.settings().rateOverTime = 1000;
    // The burst alone exceeds the cap of 10, and the rate asks for another 100 per step; the
    // surplus is dropped.
    sim.settings().bursts = {{0, 50}};
    sim.play();
    run(sim, 5, 0.1f);
    EXPECT_EQ(sim.particleCount(), 10);
    sim.emit(5);
    EXPECT_EQ(sim.particleCount(), 10);
    sim.settings().maxParticles = 1 << 30; // content typo: held at the hard limit
    // Both the setting and the request are over a billion, so the hard limit has to cut the count
    // whatever the settings allow.
    sim.emit(1 << 30);
    EXPECT_EQ(sim.particleCount(), ParticleSimulation::MAX_PARTICLES_LIMIT);
}

TEST(ParticleSimulation, SameSeedReplaysExactly) {
    // Each run builds its own generator and simulation, so the seed is all that distinguishes two
    // runs. The lambda returns by value, so the particles outlive the local simulation.
    auto runOnce = [](uint64_t seed) {
        Random random(seed);
        ParticleSimulation sim(random);
        auto& s = sim.settings();
        s.shape = ParticleSimulation::Shape::Cone;
        s.startSpeed = {1, 3};
        s.startSize = {0.5f, 1};
        s.rateOverTime = 30;
        s.gravity = {0, -2, 0};
        sim.play();
        run(sim, 20, 1.0f / 30.0f);
        return sim.particles();
    };
    const auto a = runOnce(42), b = runOnce(42), c = runOnce(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Equality is exact, without a tolerance: the same seed and the same steps must repeat the
    // same arithmetic.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // A different seed must change the outcome; otherwise the checks above would also pass if the
    // seed were ignored.
    EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleSimulation, ShapesPlaceAndAimParticles) {
    using Shape = ParticleSimulation::Shape;
    Random random(5);
    for (Shape shape : {Shape::Sphere, Shape::Circle, Shape::Cone, Shape::Box, Shape::Edge}) {
        ParticleSimulation sim = quietEmitter(random);
        auto& s = sim.settings();
        s.shape = shape;
        s.shapeRadius = 2;
        s.shapeAngle = 30;
        s.shapeBox = {2, 2, 2};
        s.startSpeed = 1;
        sim.emit(200);
        for (const auto& p : sim.particles()) {
            // One bound serves all five shapes: a point whose coordinates each reach 2 lies 2 *
            // sqrt(3), about 3.46, from the origin, and a radius of 2 stays well inside. No step
            // has run, so these are the spawn positions.
            EXPECT_LE(p.position.length(), 2.0f * 1.7321f + 1e-4f);
            EXPECT_NEAR(p.velocity.length(), 1.0f, 1e-4f);
            if (shape == Shape::Circle) {
                EXPECT_FLOAT_EQ(p.position.z, 0.0f);
            }
            if (shape == Shape::Cone) { // within 30 degrees of up
                // The speed is 1, so the y component is the cosine of the angle from up. It must
                // be at least cos 30, about 0.866.
                EXPECT_GE(p.velocity.y, std::cos(30.0f * DEG2RAD) - 1e-4f);
            }
            if (shape == Shape::Sphere || shape == Shape::Circle) { // outwards
                EXPECT_GE(Vec3::dot(p.position, p.velocity), -1e-5f);
            }
        }
    }
}

TEST(ParticleSimulation, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().space = ParticleSimulation::Space::World;
    sim.settings().startSize = 1;
    const Mat4 emitter = Mat4::trs({5, 0, 0}, Quat::identity(), {2, 2, 2});
    // In world space the emitter's matrix is applied once, at emission, which fixes both the
    // position and the size.
    sim.emit(1, emitter);
    sim.step(0.1f, Mat4::translation({-50, 0, 0})); // the emitter moved away
    // Had the matrix passed to step() been applied, the particle would have been carried away with
    // the emitter.
    EXPECT_EQ(sim.particles()[0].position, Vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(sim.particles()[0].startSize, 2.0f); // scaled with the emitter
}

TEST(ParticleSimulation, QuadsFaceTheGivenAxes) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().startSize = 2;
    sim.emit(2);
    // The start colour is read at emission, so the two earlier particles keep theirs and only the
    // third is transparent.
    sim.settings().startColor = Color(1, 1, 1, 0); // invisible ones are not drawn
    sim.emit(1);
    std::vector<ParticleSimulation::Vertex> vertices;
    std::vector<uint32_t> indices;
    // Returns the number of quads written, each with 4 vertices and 6 indices. The transparent
    // particle adds nothing to either list.
    EXPECT_EQ(sim.buildQuads(vertices, indices, {1, 0, 0}, {0, 1, 0}), 2);
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(indices.size(), 12u);
    // Size 2 reaches 1 to each side of the centre along the given axes. Corner 0 is the lower
    // left, corner 2 the one diagonally opposite.
    EXPECT_EQ(vertices[0].position, Vec3(-1, -1, 0));
    EXPECT_EQ(vertices[2].position, Vec3(1, 1, 0));
    EXPECT_EQ(vertices[2].uv, Vec2(1, 1));
    // The second quad's indices start at 6 and must be offset by the first quad's 4 vertices.
    EXPECT_EQ(indices[6], 4u);
}

TEST(ParticleSimulation, TextForms) {
    ParticleSimulation::Range r;
    EXPECT_TRUE(r.parse("1.5"));
    EXPECT_FLOAT_EQ(r.max, 1.5f);
    // The minus sign and the two dots must be told apart from a decimal point.
    EXPECT_TRUE(r.parse("-1..2"));
    EXPECT_FLOAT_EQ(r.min, -1.0f);
    EXPECT_FLOAT_EQ(r.max, 2.0f);
    EXPECT_EQ(r.toString(), "-1..2");
    EXPECT_FALSE(r.parse("1..x"));
    EXPECT_FALSE(r.parse("inf"));
    EXPECT_FLOAT_EQ(r.min, -1.0f); // unchanged by a failure

    ParticleSimulation::ColorRange c;
    EXPECT_TRUE(c.parse("#ff0000ff..#0000ff80"));
    // The alpha byte 80 is hexadecimal, so 128 of 255.
    EXPECT_FLOAT_EQ(c.max.a, 128.0f / 255.0f);
    EXPECT_FALSE(c.parse("red"));

    ColorGradient g;
    EXPECT_TRUE(g.parse("1:#000000ff;0:#ffffffff")); // keys may come in any order
    // Keys are sorted by time, so white at 0 fades to black at 1 and the middle is 0.5.
    EXPECT_NEAR(g.evaluate(0.5f).r, 0.5f, 1e-5f);
    EXPECT_EQ(g.toString(), "0:#ffffffff;1:#000000ff");
    EXPECT_FALSE(g.parse("0.5"));
    // The rejected text left the two earlier keys in place.
    EXPECT_EQ(g.keys().size(), 2u);
    // Without keys a gradient is white, which leaves the start colour unchanged when multiplied.
    // An empty curve instead returns the fallback its caller passes.
    EXPECT_EQ(ColorGradient().evaluate(0.3f), Color::white());

    FloatCurve f;
    EXPECT_TRUE(f.parse("0:1;1:0"));
    EXPECT_FLOAT_EQ(f.evaluate(0.25f), 0.75f);
    EXPECT_FALSE(f.parse("0:1;x:0"));
    EXPECT_FLOAT_EQ(FloatCurve().evaluate(0.5f, 7.0f), 7.0f);
}

TEST(ParticleSimulation, PrewarmStartsALoopingEffectAsIfACycleHadRun) {
    Random random(1);
    ParticleSimulation sim = quietEmitter(random);
    sim.settings().rateOverTime = 10;
    sim.settings().duration = 1;
    sim.settings().prewarm = true;
    sim.play();
    // No step has been made: play() itself ran one duration, 10 per second for 1 second.
    EXPECT_EQ(sim.particleCount(), 10);
    EXPECT_NEAR(sim.time(), 0.0f, 1e-3f); // a whole cycle later, the cycle starts again
    sim.settings().looping = false;       // a one-shot effect is never prewarmed
    sim.stop(true);
    sim.play();
    EXPECT_EQ(sim.particleCount(), 0);
}
