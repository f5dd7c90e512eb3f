// The no-ads notice; OK closes it.
#include "game/features/rvmeter/RvNoAdsWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"

RvNoAdsWindow::RvNoAdsWindow()
    : RvRewardWindow(PANEL, Game::Loc().getString("rvreward.noads.info"), "gotit") {}

void RvNoAdsWindow::handleDoneClick() {
    hide(true);
}
