// One event, one step of progress.
#include "game/features/missions/MissionMakeMoves.h"

#include "game/core/Game.h"

engine::Connection MissionMakeMoves::subscribe() {
    return Game::EventTilesMoved.subscribe([this] { incProgress(1); });
}
