// The UnlockCollections builder's mission and the rule that declines a target the player cannot
// reach.
#include "game/features/missions/BuilderUnlockCollections.h"

#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/missions/MissionUnlockCollections.h"

std::unique_ptr<MissionBase> BuilderUnlockCollections::makeMission(int amount, int gold) const {
    return std::make_unique<MissionUnlockCollections>(amount, gold);
}

bool BuilderUnlockCollections::accepts(int amount) const {
    return Game::User().MainMuseum().getLockedCollectionCount() >= amount;
}
