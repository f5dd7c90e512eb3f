// The notice shown when a masterpiece level starts: the picture comes in four parts.
#pragma once

#include "game/ui/UIWindow.h"

class HardLevelWindow : public UIWindow {
  public:
    void show() override;
    void handleCloseClick();

    static constexpr const char* PANEL = "ui/dialog_hard_level_pref";
};
