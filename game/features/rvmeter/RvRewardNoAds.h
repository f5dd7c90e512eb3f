// Turns advertising off for good, with a gold bonus.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

class RvRewardNoAds : public RvRewardBase {
  public:
    static constexpr int BONUS_GOLD = 10000;

    void give() override;
    UIWindow* createWindow() override { return nullptr; }
    std::string Class() const override { return "NoAds"; }
    std::string Title() const override;
};
