// Counts finished levels.
#pragma once

#include "game/features/missions/MissionBase.h"

// Supplies only the event, identifier and title key of its kind; counting, state and saving come
// from MissionBase.
class MissionCompleteLevels : public MissionBase {
  public:
    static constexpr const char* KIND = "CompleteLevels";

    using MissionBase::MissionBase;

    std::string Kind() const override { return KIND; }

  protected:
    engine::Connection subscribe() override;
    const char* TitleKey() const override { return "dailymission.completelevels"; }
};
