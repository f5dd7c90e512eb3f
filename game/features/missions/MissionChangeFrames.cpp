// One event, one step of progress.
#include "game/features/missions/MissionChangeFrames.h"

#include "game/core/Game.h"

engine::Connection MissionChangeFrames::subscribe() {
    return Game::EventFrameChanged.subscribe([this] { incProgress(1); });
}
