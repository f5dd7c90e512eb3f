// The level's component types and the fields scene files may set on them.
#include "game/level/LevelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/CompleteScript.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/GameCameraLerp.h"
#include "game/level/GameFaderScript.h"
#include "game/level/GameScript.h"
#include "game/level/PictureLoadingScript.h"
#include "game/level/TileScript.h"

void registerLevelComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<GameScript>("GameScript");
    ComponentRegistry::add<CompleteScript>("CompleteScript");
    ComponentRegistry::add<PictureLoadingScript>("PictureLoadingScript");
    // Tiles are made by the controller; the name lets tools and tests find them by type.
    ComponentRegistry::add<TileScript>("TileScript");
    ComponentRegistry::add<DisabledObjectScript>("DisabledObjectScript")
        .field("MaxAlpha", &DisabledObjectScript::mMaxAlpha);
    ComponentRegistry::add<GameCameraLerp>("GameCameraLerp");
    ComponentRegistry::add<GameFaderScript>("GameFaderScript")
        .field("HideOnStart", &GameFaderScript::mHideOnStart)
        .field("InitAlpha", &GameFaderScript::mInitAlpha)
        .field("Speed", &GameFaderScript::mSpeed)
        .field("MaxAlpha", &GameFaderScript::mMaxAlpha);
}
