// The free skips notice; OK closes it.
#include "game/features/rvmeter/RvFreeSkipWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/features/rvmeter/RvRewardBase.h"

// Settles the message before the base window is built: exactly 1 has its own string, while any
// other amount goes through formatAmount with the plural key.
RvFreeSkipWindow::RvFreeSkipWindow(int amount)
    : RvRewardWindow(PANEL,
                     amount == 1 ? Game::Loc().getString("rvreward.freeskip1.info")
                                 : RvRewardBase::formatAmount("rvreward.freeskips.info", amount),
                     "gotit"),
      mAmount(amount) {}

void RvFreeSkipWindow::handleDoneClick() {
    hide(true);
}
