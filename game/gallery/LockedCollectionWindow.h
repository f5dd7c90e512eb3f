// Offered when the player picks a locked collection: how it opens for free, and to open it at
// once for a rewarded video or for its price in gold. Closes successfully once the collection
// is unlocked (and made the current one), and the gallery starts play in it.
#pragma once

#include "game/core/Config.h"
#include "game/ui/UIWindow.h"

#include <memory>
#include <string>

class LockedCollectionWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_gallery_locked_collection_pref";
    static constexpr const char* VIDEO_PLACE = "RV_UnlockGallery";

    explicit LockedCollectionWindow(const Config::GameItemDesc* gameItemDesc);

    void show() override;
    void handleVideoClick();
    void handleRewardedFinished(bool success);
    void handleUnlockClick();
    void handleOverlapHide(bool successfully);
    // Short of gold: the gold window on top, this panel hidden until it closes.
    void showNotEnoughGold();
    void handleCloseClick();

    const Config::GameItemDesc* GameItemDesc() const { return mGameItemDesc; }
    // The hint under the banner: the key for the collection after the current one, or the
    // other; exposed for the tests.
    static const char* hintKey(const std::string& collectionId);
    // Unlocks the collection in the main museum, makes it current and saves. Whatever window
    // is up by then, the unlock holds. True when it was locked before.
    static bool unlock(const std::string& collectionId);

  private:
    const Config::GameItemDesc* mGameItemDesc;
    bool mVideoPending = false;
};
