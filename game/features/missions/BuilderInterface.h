// Makes one mission of a kind for today's set, or declines when the kind does not fit the
// player right now.
#pragma once

#include "game/features/missions/DailyMission.h"

#include <memory>

class MissionInterface;

class BuilderInterface {
  public:
    virtual ~BuilderInterface() = default;

    // `t` in 0..1 places the mission in both the target and the reward range, so a larger
    // target comes with a larger reward. None when the builder declines.
    virtual std::unique_ptr<MissionInterface> build(const DailyMission::Parameters& parameters,
                                                    float t) const = 0;
};
