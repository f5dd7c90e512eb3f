// Draws an EarnGold mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderEarnGold : public BuilderBase {
  public:
    static constexpr Range AMOUNT{500, 1000, 3000};
    static constexpr Range GOLD{50, 200, 500};

    BuilderEarnGold() : BuilderBase(AMOUNT, GOLD) {}

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
