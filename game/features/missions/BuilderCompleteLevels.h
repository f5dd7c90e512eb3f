// Draws a CompleteLevels mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderCompleteLevels : public BuilderBase {
  public:
    static constexpr Range AMOUNT{5, 10, 20};
    static constexpr Range GOLD{50, 150, 300};

    BuilderCompleteLevels() : BuilderBase(AMOUNT, GOLD) {}

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
