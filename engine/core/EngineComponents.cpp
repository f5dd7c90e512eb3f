// Registers every engine module's component types, core first.
#include "engine/core/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

void registerCoreComponents() {
    // Listed so getComponent("Transform") and typeName() work; every object already has one,
    // so templates set them through <transform> and <rect>, not as components.
    ComponentRegistry::add<Transform>("Transform");
    ComponentRegistry::add<RectTransform>("RectTransform");
}

void registerEngineComponents() {
    registerCoreComponents();
    registerRenderComponents();
    registerUiComponents();
    registerAnimComponents();
    registerFxComponents();
    registerAudioComponents();
}

} // namespace engine
