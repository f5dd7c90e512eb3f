// Draws an UnlockFrames mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderUnlockFrames : public BuilderBase {
  public:
    static constexpr Range AMOUNT{1, 2, 4};
    static constexpr Range GOLD{50, 200, 500};

    BuilderUnlockFrames() : BuilderBase(AMOUNT, GOLD) {}

  protected:
    // A target needs that many frame styles still to buy.
    bool accepts(int amount) const override;

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
