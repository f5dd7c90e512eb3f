// The gift box offer at the end of a level: the present fills from the previous gift score to
// the current one. Below 100 % the window finishes the level by itself; at 100 % the player
// opens it for a video (the secret painting comes out, a tap goes on into its level) or loses
// it. `successfully` is not used: the level ends through the HUD, once.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/ui/UIWindow.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class GameScript;
class GameUI;
class GiftBoxScript;

class GiftBoxWindow : public UIWindow {
  public:
    static constexpr const char* TEMPLATE = "ui/dialog_giftbox_pref";
    static constexpr const char* VIDEO_PLACE = "RV_ChestBox";

    explicit GiftBoxWindow(GameUI* hud);

    void show() override;
    void handleCloseClick();
    void handleAdsClick();
    engine::Task handleGiftBoxFilled();

    GiftBoxScript* GiftBox() const { return mGiftBox.get(); }
    engine::Button* AdsButton() const { return mAdsButton.get(); }
    engine::Button* CloseButton() const { return mCloseButton.get(); }
    engine::Button* TapToContinue() const { return mTapToContinue.get(); }
    engine::GameObject* ProgressLine() const { return mProgressLine.get(); }
    bool Finished() const { return mFinished; }
    bool VideoPending() const { return mVideoPending; }

  private:
    // The after-fill sequence holds the window weakly: it runs on the present, which may
    // outlive the window's place in its host.
    static engine::Task filledSequence(std::weak_ptr<UIWindow> weak);
    void onVideoAnswered(bool success);
    void openPresent();
    static void setActive(engine::Button* button, bool active);

    engine::Ref<GameUI> mHud;
    engine::Ref<GameScript> mGameScript;
    engine::Ref<engine::Button> mAdsButton;
    engine::Ref<engine::Button> mCloseButton;
    engine::Ref<engine::GameObject> mProgressLine;
    engine::Ref<engine::Text> mProgressText;
    engine::Ref<GiftBoxScript> mGiftBox;
    engine::Ref<engine::Button> mTapToContinue;
    bool mFinished = false;
    bool mVideoPending = false;
    bool mOpenArmed = false;
};
