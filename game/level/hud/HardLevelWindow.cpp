// The masterpiece notice.
#include "game/level/hud/HardLevelWindow.h"

void HardLevelWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "hardlevel.title");
    setLocalizedText("body/text", "hardlevel.text");
    connectButton("ok_button", [this] { handleCloseClick(); });
    setLocalizedText("ok_button/text", "ok");
    applyAppear(true, false);
}

// The notice only informs, so closing it is never a "success".
void HardLevelWindow::handleCloseClick() {
    hide(false);
}
