// Particle emission, integration and quad building.
#include "engine/fx/ParticleSimulation.h"

#include "engine/anim/ValueParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Enough to cover any frame hitch; a longer step is simulated as several cycles at most this many.
constexpr int MAX_CYCLES_PER_STEP = 64;
// Floor for the cycle length in play and step. With a duration of 0 a cycle would take no time off
// the step, and the loop in step would run to its limit without getting anywhere.
constexpr float MIN_DURATION = 0.01f;
constexpr float PREWARM_DT = 1.0f / 30.0f;

// A uniform height z with a uniform angle around it spreads points evenly over the sphere; two
// uniform angles would crowd the poles. The max keeps rounding from handing sqrt a negative number
// when z is near 1 or -1.
Vec3 randomOnSphere(Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.range(0.0f, 2.0f * PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

} // namespace

// "1..2" sets both ends and "1.5" sets them equal. The members are written only after every part
// has parsed, so a failure leaves the old range in place.
bool ParticleSimulation::Range::parse(std::string_view text) {
    const size_t dots = text.find("..");
    float lo = 0, hi = 0;
    if (dots == std::string_view::npos) {
        if (!ValueParser::parseFloat(text, lo))
            return false;
        hi = lo;
    } else if (!ValueParser::parseFloat(text.substr(0, dots), lo) ||
               !ValueParser::parseFloat(text.substr(dots + 2), hi)) {
        return false;
    }
    min = lo;
    max = hi;
    return true;
}

// Equal ends are written as one number, which parse reads back as a constant. %g keeps six
// significant digits, so a longer value comes back rounded.
std::string ParticleSimulation::Range::toString() const {
    char buf[48];
    if (min == max)
        std::snprintf(buf, sizeof buf, "%g", min);
    else
        std::snprintf(buf, sizeof buf, "%g..%g", min, max);
    return buf;
}

bool ParticleSimulation::ColorRange::parse(std::string_view text) {
    const size_t dots = text.find("..");
    Color lo, hi;
    // Without dots, substr(0, npos) takes the whole text. The copy into a string supplies the
    // terminating zero that c_str() needs and a string_view does not promise.
    const std::string first(ValueParser::trim(text.substr(0, dots)));
    if (!Color::parse(first.c_str(), lo))
        return false;
    hi = lo;
    if (dots != std::string_view::npos) {
        const std::string second(ValueParser::trim(text.substr(dots + 2)));
        if (!Color::parse(second.c_str(), hi))
            return false;
    }
    min = lo;
    max = hi;
    return true;
}

// A negative setting becomes 0 and 50000 becomes 20000, so the stored setting may differ from the
// limit in force.
int ParticleSimulation::capacity() const {
    return std::clamp(mSettings.maxParticles, 0, MAX_PARTICLES_LIMIT);
}

// Returns early only while still emitting. After a stop whose particles are still alive it starts
// a new cycle and keeps those particles. Both flags must be set before the prewarm, because step
// emits only when it finds them set.
void ParticleSimulation::play(const Mat4& emitterToWorld) {
    if (mPlaying && mEmitting)
        return;
    mPlaying = true;
    mEmitting = true;
    mTime = 0;
    mRateAccumulator = 0;
    if (mSettings.prewarm && mSettings.looping) {
        // Run one whole cycle so a looping effect starts full rather than empty.
        // Equal steps that add up to the cycle, so it ends where it began.
        const float duration = std::max(mSettings.duration, MIN_DURATION);
        // A 5 second cycle gives 150 steps of 1/30 s; the small subtraction keeps a quotient of
        // 150.00001 from becoming 151. Past 3600 steps, which is 120 seconds, the steps grow
        // longer instead of more numerous.
        const int steps =
            std::clamp(static_cast<int>(std::ceil(duration / PREWARM_DT - 1e-3f)), 1, 3600);
        for (int i = 0; i < steps; ++i)
            step(duration / static_cast<float>(steps), emitterToWorld);
    }
}

// Clearing comes before the empty test, so stopping with a clear ends playing at once. Otherwise
// mPlaying stays set until step removes the last particle.
void ParticleSimulation::stop(bool clearParticles) {
    mEmitting = false;
    if (clearParticles)
        clear();
    if (mParticles.empty())
        mPlaying = false;
}

// Drops the particles only: the clock, the rate accumulator and the flags go on, so an emitting
// effect fills up again.
void ParticleSimulation::clear() {
    mParticles.clear();
}

void ParticleSimulation::emit(int count, const Mat4& emitterToWorld) {
    // With room for 1000 and 990 alive, a request for 30 adds 10 and the rest are lost. Lowering
    // the limit below the live count makes room negative, and the loop then adds nothing.
    const int room = capacity() - particleCount();
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
        emitOne(emitterToWorld);
}

// Builds position and direction in the emitter's own frame, then converts them if the simulation
// runs in world space. The order of the random draws is part of the result: adding or moving one
// changes what a given seed replays.
void ParticleSimulation::emitOne(const Mat4& emitterToWorld) {
    const Settings& s = mSettings;
    Random& random = *mRandom;
    Vec3 position;
    Vec3 direction{0, 1, 0};
    switch (s.shape) {
    case Shape::Point:
        direction = randomOnSphere(random);
        break;
    case Shape::Sphere:
        direction = randomOnSphere(random);
        // Volume grows with the cube of the radius, so the cube root keeps the density even: a
        // draw of 0.125 lands at half the radius. The circle uses a square root for the same
        // reason, as area grows with the square.
        position = direction * (s.shapeRadius * std::cbrt(random.value01()));
        break;
    case Shape::Circle: {
        const float a = random.range(0.0f, 2.0f * PI);
        direction = {std::cos(a), std::sin(a), 0};
        position = direction * (s.shapeRadius * std::sqrt(random.value01()));
        break;
    }
    case Shape::Cone: {
        // Particles near the rim lean out by up to the cone's angle, the centre goes straight.
        const float a = random.range(0.0f, 2.0f * PI);
        const float f = std::sqrt(random.value01());
        const Vec3 radial{std::cos(a), 0, std::sin(a)};
        position = radial * (s.shapeRadius * f);
        // With an angle of 25 and f at 0.5 the particle leans 12.5 degrees. A cone of zero radius
        // starts all its particles at one point, so the lean gets a draw of its own.
        const float tilt =
            s.shapeAngle * DEG2RAD * (s.shapeRadius > 0 ? f : std::sqrt(random.value01()));
        direction = Vec3{0, std::cos(tilt), 0} + radial * std::sin(tilt);
        break;
    }
    case Shape::Box:
        position = {random.range(-0.5f, 0.5f) * s.shapeBox.x,
                    random.range(-0.5f, 0.5f) * s.shapeBox.y,
                    random.range(-0.5f, 0.5f) * s.shapeBox.z};
        break;
    case Shape::Edge:
        position = {random.range(-s.shapeRadius, s.shapeRadius), 0, 0};
        break;
    }
    if (s.randomDirection > 0) {
        const Vec3 any = randomOnSphere(random);
        const Vec3 mixed = Vec3::lerp(direction, any, clamp01(s.randomDirection));
        // Blending two opposite directions halfway cancels to about zero, which has no direction
        // to normalize; the random one is used instead.
        direction = mixed.sqrLength() > 1e-8f ? mixed.normalized() : any;
    }
    if (!(s.shapeRotation == Vec3{})) {
        const Quat q = Quat::euler(s.shapeRotation);
        position = q * position;
        direction = q * direction;
    }

    Particle p;
    // The floor keeps step's age / lifetime from dividing by zero.
    p.lifetime = std::max(s.startLifetime.pick(random), 1e-4f);
    const float speed = s.startSpeed.pick(random);
    p.startSize = s.startSize.pick(random);
    p.rotation = s.startRotation.pick(random);
    p.angularVelocity = s.rotationOverLifetime.pick(random);
    p.startColor = s.startColor.pick(random);
    if (s.space == Space::World) {
        // The emitter's whole transform, scale included, shapes a world-space burst.
        p.position = emitterToWorld.transformPoint(position);
        // The direction is not normalized again after the transform, so an emitter scaled by 2
        // also doubles the speed.
        p.velocity = emitterToWorld.transformVector(direction) * speed;
        // Size is a single number, so it takes the mean of the x and y scales: 2 and 4 give 3.
        const float scale = (emitterToWorld.transformVector({1, 0, 0}).length() +
                             emitterToWorld.transformVector({0, 1, 0}).length()) *
                            0.5f;
        p.startSize *= scale;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // New particles are drawn before any step has aged them, so the curves' values at 0 are
    // applied here.
    p.size = p.startSize * s.sizeOverLifetime.evaluate(0);
    p.color = p.startColor * s.colorOverLifetime.evaluate(0);
    mParticles.push_back(p);
}

void ParticleSimulation::emitOverTime(float from, float to, const Mat4& emitterToWorld) {
    const Settings& s = mSettings;
    for (const Burst& b : s.bursts) {
        // The window includes its start and excludes its end, so a burst on the border of two
        // windows fires only in the later one.
        if (b.time >= from && b.time < to) {
            const float n = b.count.pick(*mRandom);
            emit(static_cast<int>(std::lround(std::max(0.0f, n))), emitterToWorld);
        }
    }
    if (s.rateOverTime > 0) {
        // The fraction carries over: at 10 per second and 1/60 s steps, every sixth step emits
        // one. The whole count is taken off even when emit is short of room, so no backlog bursts
        // out later.
        mRateAccumulator += s.rateOverTime * (to - from);
        // Rounding slack: 10 per second for 0.1 s must give 1, not 0.99999.
        const int n = static_cast<int>(std::floor(mRateAccumulator + 1e-4f));
        if (n > 0) {
            mRateAccumulator = std::max(0.0f, mRateAccumulator - static_cast<float>(n));
            emit(n, emitterToWorld);
        }
    }
}

void ParticleSimulation::step(float dt, const Mat4& emitterToWorld) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    const Settings& s = mSettings;

    // The exponential makes drag independent of the frame rate: two half steps multiply to the
    // same factor as one whole step.
    const float damping = s.drag > 0 ? std::exp(-s.drag * dt) : 1.0f;
    // Survivors slide down over the dead in place and keep their order. If the second of four
    // dies, 0, 2 and 3 move to 0, 1 and 2.
    size_t kept = 0;
    for (size_t i = 0; i < mParticles.size(); ++i) {
        Particle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        // Semi-implicit Euler: velocity first, then position with the new velocity.
        p.velocity += s.gravity * dt;
        p.velocity *= damping;
        // The constant velocity only moves the particle. It is not stored in p.velocity, so drag
        // does not slow it and it does not build up.
        p.position += (p.velocity + s.velocity) * dt;
        p.rotation += p.angularVelocity * dt;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * s.sizeOverLifetime.evaluate(life);
        p.color = p.startColor * s.colorOverLifetime.evaluate(life);
        if (kept != i)
            mParticles[kept] = p;
        ++kept;
    }
    mParticles.resize(kept);

    // Emission follows integration, so new particles are not moved until the next step.
    if (mPlaying && mEmitting) {
        const float duration = std::max(s.duration, MIN_DURATION);
        float remaining = dt;
        // With a duration of 1, a time of 0.9 and a step of 0.25, the first pass covers 0.9 to 1
        // and the second 0 to 0.15. Time left after the last allowed cycle is dropped.
        for (int cycle = 0; remaining > 0 && cycle < MAX_CYCLES_PER_STEP; ++cycle) {
            float end = std::min(mTime + remaining, duration);
            // Float sums of frame times land a hair short of the cycle's end; count that as the
            // end.
            if (duration - end < 1e-5f)
                end = duration;
            emitOverTime(mTime, end, emitterToWorld);
            remaining = std::max(0.0f, remaining - (end - mTime));
            mTime = end;
            if (mTime >= duration) {
                if (!s.looping) {
                    mEmitting = false;
                    break;
                }
                mTime = 0;
            }
        }
    }
    if (!mEmitting && mParticles.empty())
        mPlaying = false;
}

// Appends to both lists without clearing them; indices count from the vertices already there.
int ParticleSimulation::buildQuads(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices,
                                   Vec3 right, Vec3 up) const {
    static constexpr Vec2 UV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr float CX[4] = {-1, 1, 1, -1};
    static constexpr float CY[4] = {-1, -1, 1, 1};
    vertices.reserve(vertices.size() + mParticles.size() * 4);
    indices.reserve(indices.size() + mParticles.size() * 6);
    int quads = 0;
    for (const Particle& p : mParticles) {
        // Invisible particles get no quad, so the answer can be lower than particleCount().
        if (p.size <= 0 || p.color.a <= 0)
            continue;
        const float half = p.size * 0.5f;
        const float c = std::cos(p.rotation * DEG2RAD), sn = std::sin(p.rotation * DEG2RAD);
        // Turns the camera axes within their own plane: at 90 degrees r points along up and u
        // along minus right.
        const Vec3 r = (right * c + up * sn) * half;
        const Vec3 u = (up * c - right * sn) * half;
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k)
            vertices.push_back({p.position + r * CX[k] + u * CY[k], UV[k], p.color});
        // Two triangles share the diagonal from corner 0 to corner 2. A second quad with base 4
        // gives 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++quads;
    }
    return quads;
}

} // namespace engine
