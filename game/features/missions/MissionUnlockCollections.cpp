// One event, one step of progress.
#include "game/features/missions/MissionUnlockCollections.h"

#include "game/core/Game.h"

engine::Connection MissionUnlockCollections::subscribe() {
    return Game::EventCollectionUnlocked.subscribe([this] { incProgress(1); });
}
