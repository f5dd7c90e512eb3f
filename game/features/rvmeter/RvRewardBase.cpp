// Reading and writing the attributes every ladder item shares.
#include "game/features/rvmeter/RvRewardBase.h"

#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/XUtils.h"

// An absent attribute counts as success and leaves `value` at the default the caller put there, so
// an item without a score loads with 0.
bool RvRewardBase::readInt(const engine::XmlNode& node, std::string_view name, int& value) {
    auto text = node.attribute(name);
    if (!text)
        return true;
    auto parsed = XUtils::parseInt(*text);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

// Both attributes are parsed into locals and stored together at the end, so a failed load leaves
// the item as it was.
bool RvRewardBase::loadFromXml(const engine::XmlNode& node) {
    int score = 0;
    if (!readInt(node, "score", score))
        return false;
    bool claimed = false;
    if (auto text = node.attribute("claimed")) {
        auto parsed = XUtils::parseBool(*text);
        if (!parsed)
            return false;
        claimed = *parsed;
    }
    mScore = score;
    mClaimed = claimed;
    return true;
}

void RvRewardBase::saveToXml(engine::XmlWriter& writer) const {
    writer.attribute("score", mScore);
    writer.attribute("claimed", mClaimed);
    // Comes from the virtual Class(), so a derived kind that calls this method gets its own name
    // written.
    writer.attribute("class", Class());
}

std::string RvRewardBase::formatAmount(std::string_view key, int amount) {
    return Game::Loc().getStringWithAmount(key, amount);
}
