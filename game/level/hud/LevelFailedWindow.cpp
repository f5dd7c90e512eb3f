// The out-of-moves notice.
#include "game/level/hud/LevelFailedWindow.h"

#include "engine/core/SceneManager.h"
#include "game/core/PlatformHelper.h"

void LevelFailedWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("ok_button", [this] { handleOkClick(); });
    applyAppear(true, false);
}

void LevelFailedWindow::handleOkClick() {
    // The scene load replaces everything at the end of the frame; a second tap before then
    // must not queue a second load.
    if (mRestarting)
        return;
    mRestarting = true;
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}
