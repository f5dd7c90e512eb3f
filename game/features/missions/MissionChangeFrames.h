// Counts the restored pictures whose frame the player changed in the shop.
#pragma once

#include "game/features/missions/MissionBase.h"

class MissionChangeFrames : public MissionBase {
  public:
    static constexpr const char* KIND = "ChangeFrames";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.changeframes"; }
};
