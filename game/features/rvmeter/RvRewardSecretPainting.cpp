// Revealing moves the player into the secret museum, where the revealed picture waits.
#include "game/features/rvmeter/RvRewardSecretPainting.h"
#include "game/features/rvmeter/RvSecretPaintingWindow.h"

#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"

// The base load runs before the member is assigned, so a bad amount, score or claimed value leaves
// the whole item untouched.
bool RvRewardSecretPainting::loadFromXml(const engine::XmlNode& node) {
    int amount = 0;
    if (!readInt(node, "amount", amount) || !RvRewardBase::loadFromXml(node))
        return false;
    mAmount = amount;
    return true;
}

void RvRewardSecretPainting::saveToXml(engine::XmlWriter& writer) const {
    RvRewardBase::saveToXml(writer);
    writer.attribute("amount", mAmount);
}

namespace {
// The secret museum's current collection and its first hidden picture (-1 when none is left).
struct Target {
    const Config::CollectionDesc* collection = nullptr;
    std::string id;
    // When this is 0 or more, `collection` is set and the index lies within its PictureCount(), so
    // users need to test only this field.
    int index = -1;
};

// Shared by give() and getPictureDesc(), so the picture shown and the picture revealed are chosen
// by the same rule.
Target firstClosed(User::Museum& museum) {
    Target target;
    const Config::MuseumDesc* museumDesc = Game::SecretMuseumDesc();
    if (!museumDesc)
        return target;
    target.id = museum.getCurrentCollectionId();
    target.collection = museumDesc->getCollectionDesc(target.id);
    if (!target.collection)
        return target;
    const int index = museum.getFirstFogged(target.id, false);
    // An index outside the collection counts as nothing hidden and leaves -1.
    if (index >= 0 && index < target.collection->PictureCount())
        target.index = index;
    return target;
}
} // namespace

void RvRewardSecretPainting::give() {
    User& user = Game::User();
    User::Museum& museum = user.SecretMuseum();
    for (int n = 0; n < mAmount; ++n) {
        // Looked up again on each pass, because the previous pass has just opened a picture. With
        // an amount of 3 and two pictures hidden, two are revealed and the third pass returns.
        const Target target = firstClosed(museum);
        if (target.index < 0)
            return;
        user.setCurrentMuseumId(museum.MuseumId());
        museum.setFogged(target.id, target.index, User::FoggedState::Opened);
        museum.setSelected(target.id, target.index);
    }
}

const Config::PictureDesc* RvRewardSecretPainting::getPictureDesc() const {
    const Target target = firstClosed(Game::User().SecretMuseum());
    return target.index < 0 ? nullptr : target.collection->picture(target.index);
}

std::string RvRewardSecretPainting::Title() const {
    return Game::Loc().getString("rvmeter.secretpainting");
}

// The window must be created before give() runs: the lookup finds the first picture still hidden,
// and after giving that would be the following one, or none.
std::shared_ptr<UIWindow> RvRewardSecretPainting::createWindow() {
    // Nothing left to reveal: no window, and the claimer marks the rung without giving.
    const Config::PictureDesc* picture = getPictureDesc();
    return picture ? std::make_shared<RvSecretPaintingWindow>(picture) : nullptr;
}
