// Unlocks hard mode; the settings window switches it on.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardHardMode : public RvRewardBase {
  public:
    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    std::string Class() const override { return "HardMode"; }
    std::string Title() const override;
};
