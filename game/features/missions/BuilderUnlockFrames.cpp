// The UnlockFrames builder's mission and the rule that declines a target the player cannot reach.
#include "game/features/missions/BuilderUnlockFrames.h"

#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/missions/MissionUnlockFrames.h"

std::unique_ptr<MissionBase> BuilderUnlockFrames::makeMission(int amount, int gold) const {
    return std::make_unique<MissionUnlockFrames>(amount, gold);
}

bool BuilderUnlockFrames::accepts(int amount) const {
    return Game::User().getLockedFrameCount() >= amount;
}
