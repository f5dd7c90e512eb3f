// Hard mode stays available once given; whether it is on is the player's choice.
#include "game/features/rvmeter/RvRewardHardMode.h"
#include "game/features/rvmeter/RvHardModeWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"

void RvRewardHardMode::give() {
    Game::HardmodeAvailable = true;
}

std::string RvRewardHardMode::Title() const {
    return Game::Loc().getString("rvmeter.hardmode");
}

std::shared_ptr<UIWindow> RvRewardHardMode::createWindow() {
    return std::make_shared<RvHardModeWindow>();
}
