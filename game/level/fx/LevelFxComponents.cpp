// The level effects' type names and the fields their templates may set.
#include "game/level/fx/LevelFxComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/fx/CoinParticlesScript.h"
#include "game/level/fx/ConfettiScript.h"
#include "game/level/fx/DistortionMaterialHelper.h"
#include "game/level/fx/FlashScript.h"

// Registers the effect components under the same names their typeName() returns and opens one
// field to templates: the private mHorizontal of FlashScript, reachable here because that class
// declares this function a friend.
void registerLevelFxComponents() {
    engine::ComponentRegistry::add<CoinParticlesScript>("CoinParticlesScript");
    engine::ComponentRegistry::add<ConfettiScript>("ConfettiScript");
    engine::ComponentRegistry::add<FlashScript>("FlashScript")
        .field("Horizontal", &FlashScript::mHorizontal);
    engine::ComponentRegistry::add<DistortionMaterialHelper>("DistortionMaterialHelper");
}
