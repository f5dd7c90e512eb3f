// The CPU particle simulation behind ParticleSystem, kept apart from the scene object so it can
// be stepped, tested and benchmarked on its own: emission (rate and bursts), integration,
// lifetime curves, and the billboard quads the renderer draws. Random draws come from one
// engine::Random, so a seed and a fixed frame time replay exactly.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/fx/ColorGradient.h"
#include "engine/fx/FloatCurve.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ParticleSimulation {
  public:
    // A constant, or a value drawn uniformly between two ("1.5" or "1..2").
    struct Range {
        float min = 0, max = 0;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
        float pick(Random& random) const { return min == max ? min : random.range(min, max); }
        bool parse(std::string_view text);
        std::string toString() const;
    };

    // A colour, or one blended at random between two ("#ff0000ff" or "#ff0000ff..#ffff00ff").
    struct ColorRange {
        Color min, max;
        ColorRange() = default;
        ColorRange(Color c) : min(c), max(c) {}
        ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
        Color pick(Random& random) const {
            return min == max ? min : Color::lerp(min, max, random.value01());
        }
        bool parse(std::string_view text);
    };

    // Where particles start and which way they leave. Cone, box and edge send particles along
    // the shape's up (+y); sphere, circle and point outwards from the centre.
    enum class Shape { Point, Sphere, Circle, Cone, Box, Edge };
    enum class Space { Local, World };

    struct Burst {
        float time = 0;
        Range count{0};
    };

    struct Settings {
        float duration = 5;
        bool looping = true;
        bool prewarm = false;

        Range startLifetime{5};
        Range startSpeed{5};
        Range startSize{1};
        Range startRotation{0}; // degrees about the view axis
        ColorRange startColor{Color::white()};

        float rateOverTime = 10; // particles per second
        std::vector<Burst> bursts;

        Shape shape = Shape::Cone;
        float shapeRadius = 1;     // sphere, circle and cone radius; half the edge's length
        float shapeAngle = 25;     // cone half-angle, degrees
        Vec3 shapeBox{1, 1, 1};    // box size
        Vec3 shapeRotation;        // euler degrees applied to positions and directions
        float randomDirection = 0; // 0: the shape's direction .. 1: any direction

        Vec3 velocity;  // added every step, in the simulation space
        Vec3 gravity;   // acceleration, in the simulation space
        float drag = 0; // per second: speed falls by e^(-drag * t)

        ColorGradient colorOverLifetime; // multiplies the start colour
        FloatCurve sizeOverLifetime;     // multiplies the start size
        Range rotationOverLifetime{0};   // degrees per second

        Space space = Space::Local;
        int maxParticles = 1000;
    };

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 1;
        float size = 1;
        float rotation = 0; // degrees
        float angularVelocity = 0;
        Color startColor;
        Color color;
    };

    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };

    // Hard ceiling whatever the content asks for: a typo must not allocate millions.
    static constexpr int MAX_PARTICLES_LIMIT = 20000;

    ParticleSimulation() = default;
    explicit ParticleSimulation(Random& random) : mRandom(&random) {}

    Settings& settings() { return mSettings; }
    const Settings& settings() const { return mSettings; }
    void setRandom(Random& random) { mRandom = &random; }

    // Starts emitting from the beginning of the cycle; nothing when already playing.
    void play(const Mat4& emitterToWorld = Mat4::identity());
    // Ends emission; the live particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear();
    // Emits `count` particles now, playing or not.
    void emit(int count, const Mat4& emitterToWorld = Mat4::identity());
    // Ages, moves and expires particles, then emits for the time that passed. The matrix places
    // new particles in world space (unused for local simulation).
    void step(float dt, const Mat4& emitterToWorld = Mat4::identity());

    bool isPlaying() const { return mPlaying; }
    bool isEmitting() const { return mEmitting; }
    // Emitting, or particles still alive.
    bool isAlive() const { return mEmitting || !mParticles.empty(); }
    float time() const { return mTime; }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<Particle>& particles() const { return mParticles; }

    // One camera-facing quad per particle, in the simulation's space; `right` and `up` are the
    // camera's axes in that space. Answers the number of quads written.
    int buildQuads(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, Vec3 right,
                   Vec3 up) const;

  private:
    void emitOne(const Mat4& emitterToWorld);
    void emitOverTime(float from, float to, const Mat4& emitterToWorld);
    int capacity() const;

    Settings mSettings;
    Random* mRandom = &Random::shared();
    std::vector<Particle> mParticles;
    float mTime = 0;
    float mRateAccumulator = 0;
    bool mPlaying = false;
    bool mEmitting = false;
};

} // namespace engine
