// Opened pictures become playable; restored (unfogged) ones are left as they are.
#include "game/features/rvmeter/RvRewardSecretCollection.h"
#include "game/features/rvmeter/RvSecretCollectionWindow.h"

#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"

// Without a secret museum description, or without one for its current collection, this returns
// before changing anything.
void RvRewardSecretCollection::give() {
    const Config::MuseumDesc* museumDesc = Game::SecretMuseumDesc();
    if (!museumDesc)
        return;
    User::Museum& museum = Game::User().SecretMuseum();
    const std::string id = museum.getCurrentCollectionId();
    const Config::CollectionDesc* collection = museumDesc->getCollectionDesc(id);
    if (!collection)
        return;
    for (int i = 0; i < collection->PictureCount(); ++i) {
        // Moves only Closed pictures to Opened. Any other state is skipped, so progress on a
        // picture is not set back, and giving the reward twice to the same collection has no
        // further effect.
        if (museum.getFogged(id, i) == User::FoggedState::Closed)
            museum.setFogged(id, i, User::FoggedState::Opened);
    }
}

std::string RvRewardSecretCollection::Title() const {
    return Game::Loc().getString("rvmeter.secretcollection");
}

std::shared_ptr<UIWindow> RvRewardSecretCollection::createWindow() {
    return std::make_shared<RvSecretCollectionWindow>();
}
