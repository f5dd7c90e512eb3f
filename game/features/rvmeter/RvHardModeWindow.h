// Tells the player that hard mode can be switched on in the settings.
#pragma once

#include "game/features/rvmeter/RvRewardWindow.h"

class RvHardModeWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_hardmode_pref";

    RvHardModeWindow();
    void handleDoneClick() override;
};
