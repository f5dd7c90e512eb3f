// One event, one step of progress.
#include "game/features/missions/MissionCompleteLevels.h"

#include "game/core/Game.h"

engine::Connection MissionCompleteLevels::subscribe() {
    return Game::EventLevelComplete.subscribe([this] { incProgress(1); });
}
