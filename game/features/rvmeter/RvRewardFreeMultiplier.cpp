// Free multipliers are spent by the level reward window instead of a video.
#include "game/features/rvmeter/RvRewardFreeMultiplier.h"
#include "game/features/rvmeter/RvFreeMultiplierWindow.h"

#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/XUtils.h"

// The amount is stored only after the base load has succeeded too, so a false return leaves all
// the item's fields unchanged. An absent amount loads as 0.
bool RvRewardFreeMultiplier::loadFromXml(const engine::XmlNode& node) {
    int amount = 0;
    if (!readInt(node, "amount", amount) || !RvRewardBase::loadFromXml(node))
        return false;
    mAmount = amount;
    return true;
}

void RvRewardFreeMultiplier::saveToXml(engine::XmlWriter& writer) const {
    RvRewardBase::saveToXml(writer);
    writer.attribute("amount", mAmount);
}

void RvRewardFreeMultiplier::give() {
    // Adds to the uses already held instead of replacing them.
    Game::FreeMultipliers = XUtils::addSaturated(Game::FreeMultipliers, mAmount);
}

std::string RvRewardFreeMultiplier::Title() const {
    // One use has its own text; every other amount, 0 included, goes through the "{0}" text.
    if (mAmount == 1)
        return Game::Loc().getString("rvmeter.freemultiplier1");
    return formatAmount("rvmeter.freemultipliers", mAmount);
}

std::shared_ptr<UIWindow> RvRewardFreeMultiplier::createWindow() {
    return std::make_shared<RvFreeMultiplierWindow>(mAmount);
}
