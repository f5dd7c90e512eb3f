// Unlocks hard mode; the settings window switches it on.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

class RvRewardHardMode : public RvRewardBase {
  public:
    void give() override;
    UIWindow* createWindow() override { return nullptr; }
    std::string Class() const override { return "HardMode"; }
    std::string Title() const override;
};
