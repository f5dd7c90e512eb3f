// Free skips are spent by the level HUD instead of a video.
#include "game/features/rvmeter/RvRewardFreeSkip.h"
#include "game/features/rvmeter/RvFreeSkipWindow.h"

#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/XUtils.h"

// The local amount reaches the member only when the base attributes have parsed as well, so a
// rejected element changes nothing. Without the attribute the amount is 0.
bool RvRewardFreeSkip::loadFromXml(const engine::XmlNode& node) {
    int amount = 0;
    if (!readInt(node, "amount", amount) || !RvRewardBase::loadFromXml(node))
        return false;
    mAmount = amount;
    return true;
}

void RvRewardFreeSkip::saveToXml(engine::XmlWriter& writer) const {
    RvRewardBase::saveToXml(writer);
    writer.attribute("amount", mAmount);
}

void RvRewardFreeSkip::give() {
    // The new skips go on top of those not yet spent.
    Game::FreeSkips = XUtils::addSaturated(Game::FreeSkips, mAmount);
}

std::string RvRewardFreeSkip::Title() const {
    // Exactly one skip takes the singular text; other amounts are put into the plural one.
    if (mAmount == 1)
        return Game::Loc().getString("rvmeter.freeskip1");
    return formatAmount("rvmeter.freeskips", mAmount);
}

std::shared_ptr<UIWindow> RvRewardFreeSkip::createWindow() {
    return std::make_shared<RvFreeSkipWindow>(mAmount);
}
