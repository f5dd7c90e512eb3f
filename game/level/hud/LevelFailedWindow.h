// The notice of a move-limited level whose moves ran out: the only way on is to start again.
#pragma once

#include "game/ui/UIWindow.h"

class LevelFailedWindow : public UIWindow {
  public:
    void show() override;
    void handleOkClick();

    bool Restarting() const { return mRestarting; }

    static constexpr const char* PANEL = "ui/dialog_level_failed_pref";

  private:
    bool mRestarting = false;
};
