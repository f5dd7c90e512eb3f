// The chest room's interface controller: the gold, the top prize, the hint line, the bottom
// panel (keys, more keys for a video, done), the reward pop-ups and the fader. The room has no
// windows of its own; its host carries the fader and tells the bot there is none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/features/chests/ChestRoomScript.h"
#include "game/ui/WindowHost.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
} // namespace engine

class ChestRoomUIStateScript;
class ChestScript;
class SafeAreaScript;

class ChestRoomUI : public engine::Component, public WindowHostOwner {
  public:
    enum class WindowState : int32_t { None = 0 };

    static constexpr int VIDEO_KEYS = 3;
    static constexpr const char* KEYS_PLACE = "RV_MoreKeyChest";
    static constexpr const char* REWARD_TEMPLATE = "ui/chest_reward_pref";

    const char* typeName() const override { return "ChestRoomUI"; }
    void onCreate() override;
    void start() override;
    void onDestroy() override;

    void setChestRoomScript(ChestRoomScript* room) { mChestRoomScript = room; }

    void updateChestRoomUIState();
    // A key went into a chest: the panel shows what is left.
    void onKeySpent();
    void showReward(const ChestScript& chest, const ChestRoomScript::Reward& reward);
    void handleCloseClick();
    void handleGetKeysAdsClick();
    void handleDoneClick() { handleCloseClick(); }

    WindowState State() const { return mWindows.State(); }
    const WindowHostBase& Windows() const override { return mWindows; }
    engine::Camera* Camera() const { return mCamera.get(); }
    ChestRoomUIStateScript* StateScript() const { return mChestRoomUIStateScript.get(); }
    engine::GameObject* Line() const { return mLine.get(); }
    engine::Image* TopPrizeImage() const { return mTopPrizeImage.get(); }
    // A video for keys was asked for and has not answered yet.
    bool KeysVideoPending() const { return mKeysVideoPending; }

  private:
    void onKeysVideoAnswered(bool success);
    void grantVideoKeys();
    void setStatePanelShown(bool shown);
    void refreshGold();
    void refreshAdsButton();

    WindowHost<WindowState> mWindows;
    engine::Ref<ChestRoomScript> mChestRoomScript;
    engine::Ref<engine::GameObject> mCanvas;
    engine::Ref<SafeAreaScript> mSafeAreaScript;
    engine::Ref<engine::GameObject> mSafeArea;
    engine::Ref<engine::GameObject> mLine;
    engine::Ref<engine::GameObject> mGoldBar;
    engine::Ref<engine::Image> mTopPrizeImage;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<ChestRoomUIStateScript> mChestRoomUIStateScript;
    // One video for keys at a time; its keys come once, however often the answer comes.
    bool mKeysVideoPending = false;
    bool mKeysGrantArmed = false;
};
