// The core's component types and the fields scene files may set on them.
#include "game/core/CoreGameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/SoundManager.h"

using engine::ComponentRegistry;

void registerCoreGameComponents() {
    ComponentRegistry::add<SoundManager>("SoundManager")
        .custom("soundEffectsArray", [](SoundManager& manager, std::string_view list) {
            return manager.setEffects(list);
        });
}
