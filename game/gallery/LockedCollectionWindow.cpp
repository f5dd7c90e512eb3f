// The locked collection offer.
#include "game/gallery/LockedCollectionWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"
#include "game/features/shop/NotEnoughGoldWindow.h"
#include "game/level/hud/HudText.h"
#include "game/services/Advertisement.h"

// Offers a locked collection for a rewarded video or for gold; both ways meet in unlock(), which
// is static so that it works even once the window is gone. A video's result comes back through a
// callback to handleRewardedFinished, while handleUnlockClick takes the gold or, when it runs
// short, opens the gold window on top. mVideoPending marks a video under way, and Closed() is
// asked before a late answer touches the window. The description is kept as a plain pointer, so it
// must outlive the window.
LockedCollectionWindow::LockedCollectionWindow(const Config::GameItemDesc* gameItemDesc)
    : mGameItemDesc(gameItemDesc) {}

// Asks the museum which collection follows the current one; the first key is given only when that
// is this collection.
const char* LockedCollectionWindow::hintKey(const std::string& collectionId) {
    User::Museum& museum = Game::User().MainMuseum();
    return museum.getNextCollectionId(museum.getCurrentCollectionId()) == collectionId
               ? "lockedcollection.completefree1"
               : "lockedcollection.completefree2";
}

// The event is raised once the collection is current, so listeners find the new state, and the
// save comes after them. Only a real change raises the event, but the save runs either way,
// because the current collection may have moved even when nothing was unlocked.
bool LockedCollectionWindow::unlock(const std::string& collectionId) {
    User& user = Game::User();
    User::Museum& museum = user.MainMuseum();
    user.setCurrentMuseumId(Config::MAIN_MUSEUM);
    const bool changed = museum.setUnlocked(collectionId, true);
    museum.setCurrentCollectionId(collectionId);
    if (changed)
        Game::EventCollectionUnlocked.raise();
    Game::save();
    engine::Log::info(engine::logLine("collections: ", collectionId, " unlocked"));
    return changed;
}

void LockedCollectionWindow::show() {
    if (!mGameItemDesc || !createPanel(PANEL))
        return;
    const Config::GameItemDesc& item = *mGameItemDesc;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "lockedcollection.title");
    setLocalizedText("caption/text_dark", "lockedcollection.title");
    setText("body/text", HudText::format(Game::Loc().getString("next_collection_locked"),
                                         Game::Loc().getString(item.TitleKey())));
    if (engine::GameObject* banner = findChild("body/banner"))
        if (auto* raw = banner->getComponent<engine::RawImage>())
            if (!item.Banner().empty())
                if (auto texture = engine::Texture::load("gfx/banner/" + item.Banner()))
                    raw->setTexture(std::move(texture));
    connectButton("video_button", [this] { handleVideoClick(); });
    setLocalizedText("video_button/text", "lockedcollection.unlock");
    // The price: the gold button is this game's second way in.
    const auto* collection = dynamic_cast<const Config::CollectionDesc*>(mGameItemDesc);
    // The cast gives null for an item that is not a collection; then, or with a cost of zero or
    // less, the gold button is switched off.
    if (collection && collection->UnlockCost() > 0) {
        connectButton("gold_button", [this] { handleUnlockClick(); });
        setText("gold_button/text", "{coin} " + std::to_string(collection->UnlockCost()));
    } else if (engine::GameObject* gold = findChild("gold_button")) {
        gold->setActive(false);
    }
    setLocalizedText("price", hintKey(item.GameItemId()));
    applyAppear(true, false);
}

void LockedCollectionWindow::handleVideoClick() {
    Advertisement* ads = Advertisement::Impl();
    if (Closed() || mVideoPending || !ads)
        return;
    // Set before the call, since handleRewardedFinished drops an answer that finds the flag down,
    // even one given at once.
    mVideoPending = true;
    // The answer is taken even after the window is gone: a video the player watched unlocks
    // the collection whatever is on screen by then.
    std::weak_ptr<UIWindow> weak = weak_from_this();
    // Copied out of the description, because the callback may run after the window is destroyed.
    const std::string id = mGameItemDesc->GameItemId();
    ads->Ad().showRewarded(VIDEO_PLACE, [weak, id](bool success) {
        if (auto self = std::static_pointer_cast<LockedCollectionWindow>(weak.lock())) {
            self->handleRewardedFinished(success);
        } else if (success) {
            unlock(id);
        }
    });
}

void LockedCollectionWindow::handleRewardedFinished(bool success) {
    // A second answer for the same video ends here.
    if (!mVideoPending)
        return;
    mVideoPending = false;
    if (success)
        unlock(mGameItemDesc->GameItemId());
    // Closed meanwhile (the close button, another window): the unlock holds and whatever is
    // current now stays as it is.
    if (!Closed())
        hide(success);
}

void LockedCollectionWindow::handleUnlockClick() {
    const auto* collection = dynamic_cast<const Config::CollectionDesc*>(mGameItemDesc);
    if (Closed() || !collection)
        return;
    User& user = Game::User();
    // Once unlocked (a second tap, a video that came first) the price is not taken again.
    if (user.MainMuseum().isUnlocked(collection->CollectionId()))
        return;
    // The gold goes first, so the save inside unlock() comes after both the payment and the
    // unlocking.
    if (!user.decGold(collection->UnlockCost())) {
        engine::Log::info(
            engine::logLine("collections: not enough gold for ", collection->CollectionId()));
        showNotEnoughGold();
        return;
    }
    unlock(collection->CollectionId());
    hide(true);
}

// The gold window opens over this one, whose panel steps aside until it closes.
void LockedCollectionWindow::showNotEnoughGold() {
    if (Overlap())
        return;
    auto gold = std::make_shared<NotEnoughGoldWindow>();
    gold->show();
    // If the gold window could not build its panel, this one stays visible and no overlap is set.
    if (!gold->CurrentPanel())
        return;
    setOverlap(gold);
    std::weak_ptr<UIWindow> weak = weak_from_this();
    gold->OnHide() += [weak](bool successfully) {
        if (auto self = std::static_pointer_cast<LockedCollectionWindow>(weak.lock()))
            self->handleOverlapHide(successfully);
    };
    applyAppear(false, false);
}

void LockedCollectionWindow::handleOverlapHide(bool successfully) {
    (void)successfully;
    // Cleared so that a later tap can open the gold window again: showNotEnoughGold returns early
    // while an overlap is set.
    setOverlap(nullptr);
    if (!Closed())
        applyAppear(true, false);
}

void LockedCollectionWindow::handleCloseClick() {
    hide(false);
}
