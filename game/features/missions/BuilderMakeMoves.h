// Draws a MakeMoves mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderMakeMoves : public BuilderBase {
  public:
    static constexpr Range AMOUNT{10, 100, 200};
    static constexpr Range GOLD{50, 150, 300};

    BuilderMakeMoves() : BuilderBase(AMOUNT, GOLD) {}

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
