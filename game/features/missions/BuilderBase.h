// The shared builder: derives a target and a reward from one fraction within ranges that the
// mission configuration may override, then lets the kind decline or make its mission.
#pragma once

#include "game/features/missions/BuilderInterface.h"

#include <string_view>

class MissionBase;

class BuilderBase : public BuilderInterface {
  public:
    // Values are whole multiples of the stride within min..max.
    struct Range {
        int stride;
        int min;
        int max;
    };

    BuilderBase(Range amount, Range gold) : mAmount(amount), mGold(gold) {}

    std::unique_ptr<MissionInterface> build(const DailyMission::Parameters& parameters,
                                            float t) const override;

    // A multiple of the stride, at least one stride: the fraction t of the way from min to
    // max (the parameter's "min,max" when given), rounded to the nearest stride with halves
    // going to the even one.
    static int lerpMinMax(std::string_view param, const DailyMission::Parameters& parameters,
                          float t, int stride, int defMin, int defMax);

  protected:
    virtual bool accepts(int amount) const {
        (void)amount;
        return true;
    }

  private:
    virtual std::unique_ptr<MissionBase> makeMission(int amount, int gold) const = 0;

    Range mAmount;
    Range mGold;
};
