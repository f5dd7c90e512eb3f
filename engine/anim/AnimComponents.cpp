// Registers this module's component types.
#include "engine/anim/Animator.h"
#include "engine/anim/EngineAlphaTargets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"

namespace engine {

void registerAnimComponents() {
    EngineAlphaTargets::install();
    // The controller loads in onCreate, after the template has set every field.
    ComponentRegistry::add<Animator>("Animator")
        .field("controller", &Animator::mControllerPath)
        .field("speed", &Animator::setSpeed)
        .enumField("updateMode", &Animator::mUpdateMode,
                   {{"normal", Animator::UpdateMode::Normal},
                    {"unscaled", Animator::UpdateMode::UnscaledTime}});
}

} // namespace engine
