// Shown by the gallery once the main museum is wholly restored: thanks the player and offers
// the store rating. Closes successfully when the player chose to rate ("done_button").
#pragma once

#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"

#include <memory>

class CongratulationsWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_congratulations_pref";

    template <class State>
    static std::shared_ptr<CongratulationsWindow> open(WindowHost<State>& host, State state) {
        return host.open(std::make_shared<CongratulationsWindow>(), state);
    }

    void show() override;
    void handleCloseClick() { hide(false); }
    void handleRateClick() { hide(true); }
};
