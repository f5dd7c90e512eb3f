// Draws a ChangeFrames mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderChangeFrames : public BuilderBase {
  public:
    static constexpr Range AMOUNT{5, 10, 30};
    static constexpr Range GOLD{50, 100, 300};

    BuilderChangeFrames() : BuilderBase(AMOUNT, GOLD) {}

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
