// Counts gold earned from any source; spending never takes progress back.
#pragma once

#include "game/features/missions/MissionBase.h"

class MissionEarnGold : public MissionBase {
  public:
    static constexpr const char* KIND = "EarnGold";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.earngold"; }
};
