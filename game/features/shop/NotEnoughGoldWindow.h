// Says the player's gold does not cover the next frame. Close and OK both close it
// successfully: the window only informs, nothing is decided in it.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Text;
}

class NotEnoughGoldWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_not_enough_gold_pref";

    void show() override;
    engine::Text* GoldText() const { return mGoldText.get(); }

  private:
    engine::Ref<engine::Text> mGoldText;
};
