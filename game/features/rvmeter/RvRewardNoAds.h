// Turns advertising off for good, with a gold bonus.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardNoAds : public RvRewardBase {
  public:
    static constexpr int BONUS_GOLD = 10000;

    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    std::string Class() const override { return "NoAds"; }
    std::string Title() const override;
};
