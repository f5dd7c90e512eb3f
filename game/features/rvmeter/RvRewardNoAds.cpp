// The bonus is paid only the first time ads go off, so a second NoAds rung pays nothing.
#include "game/features/rvmeter/RvRewardNoAds.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"

void RvRewardNoAds::give() {
    if (Game::NoAds)
        return;
    Game::NoAds = true;
    Game::User().incGold(BONUS_GOLD);
    // TODO: hide a banner already on screen through the advertising facade.
}

std::string RvRewardNoAds::Title() const {
    return Game::Loc().getString("rvmeter.noads");
}
