// The particle component: frame stepping, the stop action, and geometry for the renderer.
#include "engine/fx/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace engine {
namespace {

// What particles without a texture look like: a soft round dot.
const std::shared_ptr<Texture>& softDot() {
    // Built on the first call and then shared by every system without a texture of its own.
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int SIZE = 32;
        // All channels start at 255 and only alpha is changed below, so the dot is white and takes
        // the particle's colour unaltered.
        std::vector<uint8_t> rgba(SIZE * SIZE * 4, 255);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // Samples pixel centres, mapping 0 to 31 onto -0.97 to 0.97, which keeps the dot
                // symmetric.
                const float dx = (x + 0.5f) / SIZE * 2 - 1, dy = (y + 0.5f) / SIZE * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = clamp01(1.0f - d);
                // A smoothstep flattens the fade at the centre and at the rim, so no edge shows.
                // An a of 0.5 gives an alpha of 127; the corners lie beyond distance 1 and were
                // clamped to 0.
                rgba[(y * SIZE + x) * 4 + 3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.0f);
            }
        auto t = Texture::fromPixels(SIZE, SIZE, std::move(rgba));
        if (t)
            t->setName("particle soft dot");
        return t;
    }();
    return dot;
}

} // namespace

// Gives the system a material even if neither its texture nor its blend is ever set.
void ParticleSystem::onCreate() {
    applyMaterial();
}

void ParticleSystem::setTexturePath(std::string path) {
    mTexturePath = std::move(path);
    applyMaterial();
}

void ParticleSystem::setBlend(Blend blend) {
    mBlend = blend;
    applyMaterial();
}

// Builds the material from scratch and replaces the current one, so changes made to that from
// outside are lost whenever the texture or blend is set.
void ParticleSystem::applyMaterial() {
    Material m(mBlend == Blend::Additive ? "particles/additive" : "particles/alpha");
    std::shared_ptr<Texture> texture;
    if (!mTexturePath.empty())
        texture = Texture::load(mTexturePath); // logs when missing; the dot stands in
    m.setMainTexture(texture ? texture : softDot());
    setMaterial(std::move(m));
    ++mVersion;
}

// Runs at every enable, not just the first. An effect still emitting carries on where it was,
// since play then does nothing; one that has ended starts over.
void ParticleSystem::onEnable() {
    BaseRenderer::onEnable();
    if (mPlayOnAwake)
        play();
}

void ParticleSystem::play() {
    mSimulation.play(transform().localToWorldMatrix());
    // Records life here and not only in update, so an effect that dies within its first update
    // still triggers the stop action.
    mWasAlive = mWasAlive || mSimulation.isAlive();
}

// mWasAlive is left alone, so the next update notices the end and runs the stop action. The
// version goes up here because after a clear that update finds no particles before or after its
// step and would not raise it.
void ParticleSystem::stop(StopBehavior behavior) {
    mSimulation.stop(behavior == StopBehavior::StopEmittingAndClear);
    ++mVersion;
    Engine::requestRedraw();
}

// Works without play: step ages particles whether playing or not, and the stop action follows once
// they have died.
void ParticleSystem::emit(int count) {
    mSimulation.emit(count, transform().localToWorldMatrix());
    mWasAlive = mWasAlive || mSimulation.isAlive();
    ++mVersion;
    Engine::requestRedraw();
}

void ParticleSystem::update(float dt) {
    const float step = mUnscaledTime ? Time::unscaledDeltaTime() : dt;
    // Read before the step, so the step in which the last particle dies still raises the version
    // and the geometry is rebuilt empty.
    const bool hadParticles = mSimulation.particleCount() > 0;
    mSimulation.step(step, transform().localToWorldMatrix());
    if (hadParticles || mSimulation.particleCount() > 0)
        ++mVersion;
    // No redraw request: the new version reaches the renderer's check through the geometry,
    // and the last frame's emptied geometry wipes the final particles.
    const bool alive = mSimulation.isAlive();
    // Acts only on the change from alive to dead, so an effect that was never started is not
    // disabled or destroyed. The flag is cleared before the action, which therefore runs once per
    // life.
    if (mWasAlive && !alive) {
        mWasAlive = false;
        switch (mStopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            gameObject().setActive(false);
            break;
        case StopAction::Destroy:
            GameObject::destroy(&gameObject());
            break;
        }
        return;
    }
    mWasAlive = alive;
}

Mat4 ParticleSystem::simulationToWorld() const {
    return settings().space == ParticleSimulation::Space::Local ? transform().localToWorldMatrix()
                                                                : Mat4::identity();
}

int ParticleSystem::buildGeometry(Vec3 cameraRight, Vec3 cameraUp,
                                  std::vector<ParticleSimulation::Vertex>& vertices,
                                  std::vector<uint32_t>& indices) const {
    Vec3 right = cameraRight, up = cameraUp;
    if (settings().space == ParticleSimulation::Space::Local) {
        // Camera axes in the object's space: drawn back through the object's matrix, the quads
        // face the camera and grow with the object's scale.
        const Mat4 toLocal = transform().worldToLocalMatrix();
        // Normalizing takes the inverse scale out of the axes. For an object scaled by 2 they come
        // back at half length; left so, the shrinking would cancel the object's scale when drawn.
        right = toLocal.transformVector(cameraRight).normalized();
        up = toLocal.transformVector(cameraUp).normalized();
    }
    return mSimulation.buildQuads(vertices, indices, right, up);
}

bool ParticleSystem::worldSpaceVertices() const {
    return settings().space == ParticleSimulation::Space::World;
}

uint64_t ParticleSystem::localKey() const {
    // Billboards depend on the camera's orientation as well as on the particles.
    const Camera* camera = Camera::main();
    const uint64_t cameraStamp = camera ? camera->transform().changeStamp() : 0;
    // Multiplying first keeps the two parts from cancelling: with a plain XOR, version 2 with
    // stamp 3 and version 3 with stamp 2 would give the same key and the rebuild would be missed.
    return mVersion * 0x9E3779B97F4A7C15ULL ^ cameraStamp;
}

bool ParticleSystem::buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                                std::vector<uint32_t>& indices) {
    // Without a main camera the quads lie in the xy plane.
    Vec3 right{1, 0, 0}, up{0, 1, 0};
    if (const Camera* camera = Camera::main()) {
        right = camera->transform().right();
        up = camera->transform().up();
    }
    // Must be emptied first: the indices count from the scratch list's size and are used with
    // `vertices`, so both lists have to start empty for them to match. Keeping it as a member
    // reuses its memory between builds.
    mQuadScratch.clear();
    if (buildGeometry(right, up, mQuadScratch, indices) == 0)
        return false;
    vertices.reserve(mQuadScratch.size());
    for (const auto& q : mQuadScratch) {
        RenderDevice::Vertex v;
        v.px = q.position.x;
        v.py = q.position.y;
        v.pz = q.position.z;
        v.u = q.uv.x;
        v.v = q.uv.y;
        v.color = RenderDevice::packColor(q.color);
        vertices.push_back(v);
    }
    return true;
}

} // namespace engine
