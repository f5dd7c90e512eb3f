// The distortion strength: the shared start value and the glide to a new one.
#include "game/level/fx/DistortionMaterialHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

// Sets one float on the mesh's material: start() gives it the shared base strength,
// StartChangeDistortion() records a glide, and update() moves the value frame by frame until the
// state is Idle again.
engine::Material* DistortionMaterialHelper::mat() const {
    engine::MeshRenderer* renderer = mRenderer.get();
    return renderer ? &renderer->material() : nullptr;
}

void DistortionMaterialHelper::start() {
    mRenderer = getComponent<engine::MeshRenderer>();
    mState = State::Idle;
    if (!mRenderer)
        engine::Log::warning(
            engine::logLine("distortion ", gameObject().name(), ": no mesh renderer to distort"));
    // Zero means not drawn yet; a drawn value is at least 0.1, so later instances reuse it.
    if (sBaseDistortionValue == 0.0f)
        sBaseDistortionValue = engine::Random::shared().range(BASE_MIN, BASE_MAX);
    if (engine::Material* material = mat())
        material->setFloat(PROPERTY, sBaseDistortionValue);
}

void DistortionMaterialHelper::StartChangeDistortion(float dest, float time) {
    mDest = dest;
    mTime = time;
    mAlpha = 0.0f;
    mState = State::Changing;
    engine::Material* material = mat();
    // Read from the material, so a glide begun during another continues from the strength now set.
    mCurrentDistortion = material ? material->getFloat(PROPERTY) : 0.0f;
}

void DistortionMaterialHelper::update(float dt) {
    if (mState != State::Changing)
        return;
    // No time (or a broken one) means the new strength at once, never a division by zero.
    const bool instant = !(mTime > 0.0f) || !std::isfinite(mTime);
    mAlpha = instant ? 1.0f : mAlpha + dt / mTime;
    if (mAlpha > 1.0f || instant) {
        mAlpha = 1.0f;
        mState = State::Idle;
    }
    // From 0.2 to 0.6 over 2 seconds, a first frame of 0.5 seconds gives alpha 0.25 and strength
    // 0.3.
    if (engine::Material* material = mat())
        material->setFloat(PROPERTY, mCurrentDistortion + mAlpha * (mDest - mCurrentDistortion));
}
