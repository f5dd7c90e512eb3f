// The plain list of the current museum's collections with the player's gold, reached from the
// gallery's menu operation: the secret gallery first once it has something to show, then one
// row per collection. Rows with progress switch to their collection's gallery. Closing is never
// a "success".
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"
#include "game/ui/UIWindow.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class CollectionsWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_collections_pref";
    static constexpr const char* ITEM = "ui/collection_list_item_pref";
    // The lapis of the list's texts, fully opaque.
    static constexpr float TEXT_R = 0.1f, TEXT_G = 0.4f, TEXT_B = 0.74f, TEXT_A = 1.0f;

    // The backgrounds of a row, in the order of BACKGROUNDS.
    static constexpr const char* BACKGROUNDS[] = {"background_active", "background_event",
                                                  "background_visited", "background_locked",
                                                  "background_locked_event"};
    struct Backgrounds {
        bool active = false, event = false, visited = false, locked = false, lockedEvent = false;
        bool operator==(const Backgrounds&) const = default;
    };
    static Backgrounds decideBackgrounds(bool current, bool event, bool started);

    void show() override;
    void updateGold();
    // One row; index -1 is the secret gallery's row.
    void initCollectionItem(engine::GameObject& item, int index);
    void handleCollectionClick(int index);
    void handleCloseClick() { hide(false); }

    const std::vector<engine::Ref<engine::GameObject>>& Items() const { return mItems; }

  private:
    engine::Ref<engine::Text> mGoldText;
    std::vector<engine::Ref<engine::GameObject>> mItems;
    std::vector<engine::Connection> mItemClicks;
    engine::Connection mGoldChanged;
};
