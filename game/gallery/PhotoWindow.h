// The developer's photo picker: the sample photos of "gfx/cheatphoto" as a scrolling list; a
// tap plays the level with that photo as its picture. Closing starts the level's tutorial
// pointer when tutorials are on. Closing is never a "success".
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"

#include <string>
#include <vector>

class GameScript;

class PhotoWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_photo_pref";
    static constexpr const char* FOLDER = "gfx/cheatphoto";
    // The list's item: the panel holds one, and more are made from the same template.
    static constexpr const char* ITEM = "ui/photo_item_pref";

    void show() override;
    void fillScroll();
    void handleCloseClick();

    // The image resources of FOLDER, by name.
    static std::vector<std::string> photoPaths();
    size_t ItemCount() const { return mItems.size(); }

  private:
    engine::Ref<GameScript> mGameScript;
    std::vector<engine::Ref<engine::GameObject>> mItems;
    std::vector<engine::Connection> mClicks;
};
