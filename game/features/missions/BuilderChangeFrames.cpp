// The ChangeFrames builder's mission.
#include "game/features/missions/BuilderChangeFrames.h"

#include "game/features/missions/MissionChangeFrames.h"

// Wraps the values rounded by build in a mission; at fraction 0.5 the default ranges give 20 and
// 200.
std::unique_ptr<MissionBase> BuilderChangeFrames::makeMission(int amount, int gold) const {
    return std::make_unique<MissionChangeFrames>(amount, gold);
}
