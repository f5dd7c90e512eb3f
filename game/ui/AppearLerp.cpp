// The window panel's fade-and-scale.
#include "game/ui/AppearLerp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace proc {
namespace {

// Fades and scales an object with its children, in or out. The constructor activates the object
// and applies the starting look; updates then move progress towards 1, where the run finishes and
// later updates do nothing. A run out ends by destroying or deactivating the object.
engine::Graphic* alphaGraphic(engine::GameObject& object) {
    if (auto* image = object.getComponent<engine::Image>())
        return image;
    if (auto* raw = object.getComponent<engine::RawImage>())
        return raw;
    return object.getComponent<engine::Text>();
}

// Writes absolute alphas through the tree, replacing what each graphic had; a name containing
// DARK_MARK peaks at DARK_ALPHA instead of 1.
void setAlphaTree(engine::GameObject& object, float v) {
    if (engine::Graphic* graphic = alphaGraphic(object)) {
        const bool dark = object.name().find(AppearLerp::DARK_MARK) != std::string::npos;
        graphic->setAlpha(dark ? AppearLerp::DARK_ALPHA * v : v);
    }
    for (const auto& child : object.children())
        setAlphaTree(*child, v);
}

} // namespace

AppearLerp::AppearLerp(engine::GameObject* object, bool appear, bool allowDestroy)
    : mAppear(appear), mObject(object), mAllowDestroy(allowDestroy) {
    if (!object)
        return;
    object->setActive(true);
    // A panel on its way out must not take the tap meant for what lies behind it; one coming
    // (back) in takes taps again.
    auto* group = object->getComponent<engine::CanvasGroup>();
    // An appearing panel without a group has no blocked taps to restore, so none is added.
    if (!group && !appear)
        group = &object->addComponent<engine::CanvasGroup>();
    if (group)
        group->setBlocksRaycasts(appear);
    applyLook();
}

void AppearLerp::update(float dt) {
    if (mFinished)
        return;
    // A negative dt counts as 0, and a long frame advances by at most MAX_STEP.
    mProgress += std::min(mSpeed * std::max(dt, 0.0f), MAX_STEP);
    if (mProgress >= 1.0f) {
        mProgress = 1.0f;
        finish();
    }
    applyLook();
}

void AppearLerp::instant() {
    mProgress = 1.0f;
    finish();
    applyLook();
}

void AppearLerp::finish() {
    mFinished = true;
    if (mAppear)
        return;
    engine::GameObject* object = mObject.get();
    if (!object)
        return;
    if (mAllowDestroy) {
        engine::GameObject::destroy(object);
        // With the reference dropped, the applyLook that follows finish() returns early.
        mObject.reset();
    } else {
        object->setActive(false);
    }
}

void AppearLerp::applyLook() {
    engine::GameObject* object = mObject.get();
    if (!object)
        return;
    // Leaving runs the same look backwards: progress 0.25 gives v 0.75, and progress 1 gives alpha
    // 0 at MIN_SCALE.
    const float v = mAppear ? mProgress : 1.0f - mProgress;
    setAlphaTree(*object, v);
    const float scale = MIN_SCALE + (1.0f - MIN_SCALE) * v;
    object->transform().setLocalScale({scale, scale, 1.0f});
}

} // namespace proc
