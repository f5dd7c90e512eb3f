// The EarnGold builder's mission.
#include "game/features/missions/BuilderEarnGold.h"

#include "game/features/missions/MissionEarnGold.h"

// Wraps build's rounded values in a mission; at fraction 0.5 the default ranges give 2000 and 350.
std::unique_ptr<MissionBase> BuilderEarnGold::makeMission(int amount, int gold) const {
    return std::make_unique<MissionEarnGold>(amount, gold);
}
