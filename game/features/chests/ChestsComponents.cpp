// The chest room's component types and the fields its scene and templates may set.
#include "game/features/chests/ChestsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/features/chests/ChestRewardScript.h"
#include "game/features/chests/ChestRoomScript.h"
#include "game/features/chests/ChestRoomUI.h"
#include "game/features/chests/ChestRoomUIStateScript.h"
#include "game/features/chests/ChestScript.h"

using engine::ComponentRegistry;

// Ties each chest room component type to a string name in the registry, so it has to run before a
// scene or template naming one is loaded. ChestRewardScript also exposes its LifeTime; the other
// types expose no fields.
void registerChestsComponents() {
    ComponentRegistry::add<ChestRoomScript>("ChestRoomScript");
    ComponentRegistry::add<ChestScript>("ChestScript");
    ComponentRegistry::add<ChestRewardScript>("ChestRewardScript")
        .field("LifeTime", &ChestRewardScript::LifeTime);
    ComponentRegistry::add<ChestRoomUI>("ChestRoomUI");
    ComponentRegistry::add<ChestRoomUIStateScript>("ChestRoomUIStateScript");
}
