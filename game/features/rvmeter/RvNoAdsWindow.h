// Tells the player that ads are off for good and the bonus gold is paid.
#pragma once

#include "game/features/rvmeter/RvRewardWindow.h"

class RvNoAdsWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_noads_pref";

    RvNoAdsWindow();
    void handleDoneClick() override;
};
