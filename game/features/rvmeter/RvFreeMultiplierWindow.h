// Tells the player how many reward multipliers are now free.
#pragma once

#include "game/features/rvmeter/RvRewardWindow.h"

class RvFreeMultiplierWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_free_multiplier_pref";

    explicit RvFreeMultiplierWindow(int amount = 1);
    int Amount() const { return mAmount; }
    void handleDoneClick() override;

  private:
    int mAmount = 1;
};
