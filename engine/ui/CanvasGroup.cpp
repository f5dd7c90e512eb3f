// Group alpha and interaction switches.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

// Keeps a group's fade within 0..1 and climbs the tree to decide whether an object may be used.
void CanvasGroup::setAlpha(float alpha) {
    alpha = std::isfinite(alpha) ? clamp01(alpha) : 1.0f;
    if (alpha == mAlpha)
        return;
    mAlpha = alpha;
    Engine::requestRedraw();
}

// The nearest groups answer first: a locked group ends the climb with false, while an unlocked one
// that ignores its parents ends it with true.
bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        for (auto* group : o->getComponents<CanvasGroup>()) {
            if (!group->enabled())
                continue;
            if (!group->mInteractable)
                return false;
            if (group->mIgnoreParentGroups)
                return true;
        }
    }
    return true;
}

} // namespace engine
