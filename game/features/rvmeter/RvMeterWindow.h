// The meter window: the whole ladder with a claim button per reached reward, the thermometer
// of videos watched, and a video to watch for gold (a few a day). Claiming closes the window;
// the opener then gives the reward (claim) and opens the reward's own window.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class RvMeterRewardItem;
class RvRewardBase;

class RvMeterWindow : public UIWindow {
  public:
    enum class RvMeterResult { JustClosed = 0, ClaimReward = 2 };

    static constexpr const char* PANEL = "ui/rv_meter/dialog_rv_meter_pref";
    static constexpr const char* ITEM = "ui/rv_meter/rv_meter_item_pref";
    static constexpr const char* VIDEO_PLACE = "RV_RvMeter";

    // Opens the window through a scene's host (the gallery's meter button).
    template <class State>
    static std::shared_ptr<RvMeterWindow> open(WindowHost<State>& host, State state) {
        return host.open(std::make_shared<RvMeterWindow>(), state);
    }

    // What the opener does when the window closed with ClaimReward: gives the reward, marks it
    // claimed and saves, and answers the reward's window to open next (not shown yet). A
    // secret painting with nothing left to reveal is marked claimed without giving and answers
    // none; so does a reward that is not claimable (out of reach, or claimed already).
    static std::shared_ptr<UIWindow> claim(RvRewardBase& reward);

    void show() override;
    void handleCloseClick();
    void handleVideoClick();
    void disableVideoButton();
    void setProgress(float progress);

    RvMeterResult Result() const { return mResult; }
    // The reward chosen for claiming; none unless the result is ClaimReward.
    RvRewardBase* RvReward() const;

    const std::vector<engine::Ref<RvMeterRewardItem>>& RewardItems() const { return mRewardItems; }
    engine::GameObject* Progress() const { return mProgress.get(); }
    engine::Text* AdCounter() const { return mAdCounter.get(); }
    engine::Button* VideoButton() const { return mVideoButton.get(); }
    // A video for gold was asked for and has not answered yet.
    bool VideoPending() const { return mVideoPending; }
    bool VideoDisabled() const { return mVideoDisabled; }

  private:
    void handleClaimClick(size_t index);
    void onVideoAnswer(bool success);
    void fillRows();
    static bool limitReached();

    std::vector<engine::Ref<RvMeterRewardItem>> mRewardItems;
    std::vector<engine::Connection> mRowClicks;
    engine::Ref<engine::GameObject> mProgress;
    engine::Ref<engine::Text> mAdCounter;
    engine::Ref<engine::Button> mVideoButton;
    RvMeterResult mResult = RvMeterResult::JustClosed;
    // An index into the ladder rather than a pointer: the ladder belongs to the meter.
    int mRvReward = -1;
    bool mVideoPending = false;
    bool mVideoDisabled = false;
};
