// The hard mode notice; OK closes it.
#include "game/features/rvmeter/RvHardModeWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"

RvHardModeWindow::RvHardModeWindow()
    : RvRewardWindow(PANEL, Game::Loc().getString("rvreward.hardmode.info"), "gotit") {}

void RvHardModeWindow::handleDoneClick() {
    hide(true);
}
