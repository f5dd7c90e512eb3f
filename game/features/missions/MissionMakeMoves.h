// Counts moves made in levels.
#pragma once

#include "game/features/missions/MissionBase.h"

// Adds an event, an identifier and a title key to MissionBase, which caps the progress and raises
// the mission events.
class MissionMakeMoves : public MissionBase {
  public:
    static constexpr const char* KIND = "MakeMoves";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.makemoves"; }
};
