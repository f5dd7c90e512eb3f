// The bonus is paid only the first time ads go off, so a second NoAds rung pays nothing.
#include "game/features/rvmeter/RvRewardNoAds.h"
#include "game/features/rvmeter/RvNoAdsWindow.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"
#include "game/services/Advertisement.h"

void RvRewardNoAds::give() {
    if (Game::NoAds)
        return;
    Game::NoAds = true;
    Game::User().incGold(BONUS_GOLD);
    // The banner on screen goes now, not at the next scene.
    if (Advertisement* ads = Advertisement::Impl())
        ads->Ad().hideBanner();
}

std::string RvRewardNoAds::Title() const {
    return Game::Loc().getString("rvmeter.noads");
}

std::shared_ptr<UIWindow> RvRewardNoAds::createWindow() {
    return std::make_shared<RvNoAdsWindow>();
}
