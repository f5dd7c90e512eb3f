// The rating request window.
#include "game/ui/settings/RateUsWindow.h"

// Builds the panel and connects its three buttons: the cross and "no" share one handler that
// declines, while "yes" closes the window as successful for the opener to act on.
void RateUsWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("body/text", "rateus.text");
    connectButton("no_button", [this] { handleCloseClick(); });
    setLocalizedText("no_button/text", "rateus.no");
    connectButton("yes_button", [this] { handleRateClick(); });
    setLocalizedText("yes_button/text", "rateus.yes");
    applyAppear(true, false);
}
