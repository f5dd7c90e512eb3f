// Asks the player for a store rating. Closes successfully when the player agreed ("yes"); the
// opener then starts the review (PlatformHelper::showSystemRateRequest). "No" and the close
// cross decline.
#pragma once

#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"

#include <memory>

class RateUsWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_rateus_pref";

    template <class State>
    static std::shared_ptr<RateUsWindow>
    open(WindowHost<State>& host, State state,
         WindowHostBase::Backdrop backdrop = WindowHostBase::Backdrop::Modal) {
        return host.open(std::make_shared<RateUsWindow>(), state, backdrop);
    }

    void show() override;
    void handleCloseClick() { hide(false); }
    void handleRateClick() { hide(true); }
};
