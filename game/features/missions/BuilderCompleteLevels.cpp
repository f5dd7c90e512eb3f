// The CompleteLevels builder's mission.
#include "game/features/missions/BuilderCompleteLevels.h"

#include "game/features/missions/MissionCompleteLevels.h"

// Wraps build's rounded values in a mission; fraction 0.5 gives 15 and, from 4.5 strides rounded
// to 4, 200.
std::unique_ptr<MissionBase> BuilderCompleteLevels::makeMission(int amount, int gold) const {
    return std::make_unique<MissionCompleteLevels>(amount, gold);
}
