// Counts collections the player entered for the first time.
#pragma once

#include "game/features/missions/MissionBase.h"

class MissionUnlockCollections : public MissionBase {
  public:
    static constexpr const char* KIND = "UnlockCollections";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.unlockcollections"; }
};
