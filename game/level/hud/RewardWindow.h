// The window that ends every normal level: the restored picture's title and author, the gold
// it pays, and the choice between collecting it or multiplying it (twice, five times for a
// masterpiece) with a free multiplier or a rewarded video. The HUD counts the gold and closes
// the window afterwards.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"

#include <cstdint>
#include <memory>

namespace engine {
class Animator;
class Button;
class Text;
} // namespace engine

class GameUI;
class PulseScript;

class RewardWindow : public UIWindow {
  public:
    RewardWindow(::GameUI* gameUI, int32_t reward);

    void show() override;
    void handleCollectClick();
    void handleCollectDoubleClick();
    void onSuccessRewardVideo(bool videoWatched);
    void handleOverlapHide(bool successfully);

    // 5 for a masterpiece (a boss picture, unless bosses are switched off), else 2.
    static int multiplier();
    // The gold the doubled collect pays, kept inside the int range.
    static int32_t multipliedReward(int32_t reward, int multiplier);
    // A free multiplier or a ready rewarded video.
    static bool doublingAvailable();

    ::GameUI* GameUI() const { return mGameUI.get(); }
    PulseScript* CoinIcon() const { return mCoinIcon.get(); }
    engine::Text* ValueText() const { return mValueText.get(); }
    engine::Button* CollectButton() const { return mCollectButton.get(); }
    engine::Button* CollectDoubleButton() const { return mCollectDoubleButton.get(); }
    int32_t Reward() const { return mReward; }
    // One of the two collect paths has run (or a video for it is on its way).
    bool Collected() const { return mCollected; }
    bool VideoPending() const { return mVideoPending; }

    static constexpr const char* PANEL = "ui/dialog_reward_pref";
    static constexpr const char* VIDEO_PLACE = "RV_MultiplyVictory";
    // The picture (its index in the world) whose reward offers the rating.
    static constexpr int RATE_US_PICTURE = 6;

  private:
    // Both buttons stop taking taps and their idle animations freeze.
    void freezeButtons();

    engine::Ref<::GameUI> mGameUI;
    engine::Ref<PulseScript> mCoinIcon;
    engine::Ref<engine::Text> mValueText;
    engine::Ref<engine::Button> mCollectButton;
    engine::Ref<engine::Button> mCollectDoubleButton;
    engine::Ref<engine::Animator> mCollectTextAnimator;
    engine::Ref<engine::Animator> mCollectDoubleAnimator;
    int32_t mReward = 0;
    bool mCollected = false;
    bool mVideoPending = false;
};
