// One event, one step of progress.
#include "game/features/missions/MissionUnlockFrames.h"

#include "game/core/Game.h"

engine::Connection MissionUnlockFrames::subscribe() {
    return Game::EventFrameUnlocked.subscribe([this] { incProgress(1); });
}
