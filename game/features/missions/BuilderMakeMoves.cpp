// The MakeMoves builder's mission.
#include "game/features/missions/BuilderMakeMoves.h"

#include "game/features/missions/MissionMakeMoves.h"

// Wraps build's rounded values in a mission; at fraction 0.5 the default ranges give 150 and 200.
std::unique_ptr<MissionBase> BuilderMakeMoves::makeMission(int amount, int gold) const {
    return std::make_unique<MissionMakeMoves>(amount, gold);
}
