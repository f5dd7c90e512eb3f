// Counts frame styles unlocked.
#pragma once

#include "game/features/missions/MissionBase.h"

// Leaves counting and saving to MissionBase and provides just the event to subscribe to, the saved
// identifier and the title key.
class MissionUnlockFrames : public MissionBase {
  public:
    static constexpr const char* KIND = "UnlockFrames";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.unlockframes"; }
};
