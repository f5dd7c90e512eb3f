// Draws an UnlockCollections mission: target and reward from one random fraction.
#pragma once

#include "game/features/missions/BuilderBase.h"

class BuilderUnlockCollections : public BuilderBase {
  public:
    static constexpr Range AMOUNT{1, 2, 5};
    static constexpr Range GOLD{50, 100, 200};

    BuilderUnlockCollections() : BuilderBase(AMOUNT, GOLD) {}

  protected:
    // A target needs that many collections still to enter.
    bool accepts(int amount) const override;

  private:
    std::unique_ptr<MissionBase> makeMission(int amount, int gold) const override;
};
