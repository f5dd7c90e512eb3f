// The end-of-museum window.
#include "game/ui/settings/CongratulationsWindow.h"

// Builds the panel, fills its texts and connects two buttons: the close button ends the window as
// unsuccessful, "done_button" as successful. If the panel can't be created, nothing is connected.
void CongratulationsWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "congratulations.title");
    setLocalizedText("caption/text_dark", "congratulations.title");
    setLocalizedText("body/text", "congratulations.text");
    connectButton("done_button", [this] { handleRateClick(); });
    setLocalizedText("done_button/text", "congratulations.rate");
    applyAppear(true, false);
}
