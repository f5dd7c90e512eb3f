// The free multipliers notice; OK closes it.
#include "game/features/rvmeter/RvFreeMultiplierWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/features/rvmeter/RvRewardBase.h"

// Chooses the message while building the base window: exactly 1 takes its own string, and every
// other amount, 0 included, is put into the plural one by formatAmount.
RvFreeMultiplierWindow::RvFreeMultiplierWindow(int amount)
    : RvRewardWindow(PANEL,
                     amount == 1
                         ? Game::Loc().getString("rvreward.freemultiplier1.info")
                         : RvRewardBase::formatAmount("rvreward.freemultipliers.info", amount),
                     "gotit"),
      mAmount(amount) {}

void RvFreeMultiplierWindow::handleDoneClick() {
    hide(true);
}
