// Tells the player how many level skips are now free.
#pragma once

#include "game/features/rvmeter/RvRewardWindow.h"

class RvFreeSkipWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_free_skip_pref";

    explicit RvFreeSkipWindow(int amount = 1);
    int Amount() const { return mAmount; }
    void handleDoneClick() override;

  private:
    int mAmount = 1;
};
