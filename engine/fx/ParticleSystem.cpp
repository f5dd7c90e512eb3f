// The particle component: frame stepping, the stop action, and geometry for the renderer.
#include "engine/fx/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::onEnable() {
    if (mPlayOnAwake)
        play();
}

void ParticleSystem::play() {
    mSimulation.play(transform().localToWorldMatrix());
    mWasAlive = mWasAlive || mSimulation.isAlive();
}

void ParticleSystem::stop(StopBehavior behavior) {
    mSimulation.stop(behavior == StopBehavior::StopEmittingAndClear);
    Engine::requestRedraw();
}

void ParticleSystem::emit(int count) {
    mSimulation.emit(count, transform().localToWorldMatrix());
    mWasAlive = mWasAlive || mSimulation.isAlive();
    Engine::requestRedraw();
}

void ParticleSystem::update(float dt) {
    const float step = mUnscaledTime ? Time::unscaledDeltaTime() : dt;
    mSimulation.step(step, transform().localToWorldMatrix());
    const bool alive = mSimulation.isAlive();
    if (alive || mWasAlive)
        Engine::requestRedraw(); // the last frame too, so the final particles are wiped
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
        right = toLocal.transformVector(cameraRight).normalized();
        up = toLocal.transformVector(cameraUp).normalized();
    }
    return mSimulation.buildQuads(vertices, indices, right, up);
}

} // namespace engine
