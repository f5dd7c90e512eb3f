// The collections window of the gallery's menu button: a scrolling list of banner cards, one per
// collection of the main museum, the ones the player can play first. A tap on an open card
// switches to it (its first level at once when nothing of it is restored yet, else its
// gallery); a tap on a locked one closes the window with Selection set, and the gallery opens
// the locked-collection window for it. Closing is never a "success".
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"
#include "game/ui/UIWindow.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

class RichCollectionsWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/rich_collection/dialog_richcollections_pref";
    static constexpr const char* ITEM = "ui/rich_collection/rich_collection_item_pref";

    void show() override;
    void onItemClick(const Config::CollectionDesc& collection);
    void handleCloseClick();
    void scrollToCurrentItem();

    // The locked collection the player picked, or none.
    const Config::GameItemDesc* Selection() const { return mSelection; }

    // The collection the list calls current: the main museum's current one while it has
    // pictures to play, else the next one with pictures to play, else the current one again.
    static std::string currentCollection();
    // The main museum's collections in the list's order: the open ones (and the current one)
    // first, then the rest, each group in configuration order.
    static std::vector<const Config::CollectionDesc*> cardOrder();
    // Where a tap on an open card leads: true to the gallery, false to its first level.
    static bool tapGoesToGallery(const Config::CollectionDesc& collection);

    engine::ScrollRect* Scroll() const { return mScroll.get(); }
    const std::map<std::string, std::pair<int, engine::Ref<engine::RectTransform>>>&
    ChildMap() const {
        return mChildMap;
    }

  private:
    engine::Ref<engine::ScrollRect> mScroll;
    engine::Ref<engine::RectTransform> mScrollTransform;
    std::map<std::string, std::pair<int, engine::Ref<engine::RectTransform>>> mChildMap;
    const Config::GameItemDesc* mSelection = nullptr;
    std::vector<engine::Connection> mCardClicks;
};
