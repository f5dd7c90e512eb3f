// The level scene's interface controller: the HUD controls (progress bar, moves, skip, home,
// play, gold bar, secret-key panel, special-level greeting and end button), its fader, its one
// modal window, and the end-of-level flow from the reward window to the hand-back to the
// level controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/ui/WindowHost.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class Texture;
} // namespace engine

class GameScript;
class ProgressBar;
class PulseScript;
class SafeAreaScript;
class SecretKeyPanelScript;
class TileScript;
class UIFaderScript;
class UIShowHide;
class UIWindow;
class PictureGiftIconScript;

class GameUI : public engine::Component, public WindowHostOwner {
  public:
    enum class WindowState : int32_t {
        None = 0,
        Cheat = 1,
        Photo = 2,
        Reward = 3,
        GiftBox = 4,
        NewCollection = 5,
        HardLevel = 6,
        RateUs = 7,
        DailyMission = 8,
        LevelFailed = 9,
    };

    GameUI();
    ~GameUI() override;

    // The dim behind a window: umber, the palette's shadow.
    static constexpr engine::Color BACKDROP_COLOR = WindowHostBase::BACKDROP_COLOR;

    const char* typeName() const override { return "GameUI"; }
    void onCreate() override;
    void onDestroy() override;

    // --- Set by the level controller; the HUD then follows its events ----------------------
    ::GameScript* GameScript() const { return mGameScript.get(); }
    void setGameScript(::GameScript* gameScript);

    void setLevel(int level);
    void setProgress(float progress);
    // Called by the level controller every frame; nothing to do.
    void onTilesMoved();
    void onGameTouchDown();
    void onSkipEnabled();
    void onComplete();
    void onRewardReady(int32_t rewardGold);
    void onSecretKeyClick(TileScript* secretKeyTile);
    void showSpecialEndLevelButton();
    void initPictureGiftIcon(std::shared_ptr<engine::Texture> texture);

    void showFader(float speed, float fromAlpha, float maxAlpha, bool asLastSibling);
    void showFaderModal(bool asLastSibling);
    void hideFader();
    void hideFader(float maxAlpha, float speed);

    // --- Windows ----------------------------------------------------------------------------
    void showCheat();
    void showPhoto();
    void showNewCollection();
    void showHardLevel();
    void showRateUs();
    void showDailyMission();
    void showLevelFailed();
    void showReward(int32_t rewardGold);
    // False when no gift box could be opened (the level then finishes as usual).
    bool showGiftBox();

    // --- Called by windows ------------------------------------------------------------------
    void onCollectClick(PulseScript* coinIcon, engine::Text* valueText, int32_t rewardGold,
                        bool doubleReward);
    void onLevelFinished(bool giftOpened, bool interstitial, int32_t rewardGold);
    void onGiftBoxFinished(bool giftOpened);

    // --- Other operations -------------------------------------------------------------------
    engine::SequenceHandle launchRibbon(const std::string& text);
    void handleNextClick();
    void handleSkipClick();
    void handleHomeClick();
    void handleGalleryClick() { handleHomeClick(); }
    void handlePlayClick();
    void handleSpecialEndLevelClick();
    void handleCheatButtonClick();
    void pickImage(int maxSize) { (void)maxSize; }
    void pickVideo() {}

    // --- State ------------------------------------------------------------------------------
    const WindowHostBase& Windows() const override { return mWindows; }
    WindowState State() const { return mWindows.State(); }
    UIWindow* CurrentWindow() const { return mWindows.CurrentWindow(); }
    float Progress() const { return mProgress; }
    int32_t RewardGold() const { return mRewardGold; }
    bool DoubleReward() const { return mDoubleReward; }
    int32_t CheatButtonClickCounter() const { return mCheatButtonClickCounter; }
    bool RewardCollecting() const { return mCollectStarted; }
    // The level controller has recorded the level's result.
    bool LevelFinished() const;
    // No modal window's backdrop is up.
    bool FaderHidden() const;
    // The canvas and its "game_area", which a flat camera fits the board into.
    engine::RectTransform* CanvasRect() const;
    engine::RectTransform* GameAreaRect() const;
    // The lowest screen height (pixels from the bottom) the shown controls along the top of
    // the screen reach down to; none when none is shown.
    std::optional<float> TopControlsBottom() const;

    engine::Canvas* Canvas() const { return mCanvas.get(); }
    engine::GameObject* SafeArea() const { return mSafeArea.get(); }
    ::ProgressBar* ProgressBar() const { return mProgressBar.get(); }
    engine::Text* MovesText() const { return mMovesText.get(); }
    UIShowHide* SkipButton() const { return mSkipButton.get(); }
    UIShowHide* HomeButton() const { return mHomeButton.get(); }
    UIShowHide* GoldBar() const { return mGoldBar.get(); }
    engine::Text* GoldBarText() const { return mGoldBarText.get(); }
    PulseScript* GoldBarPulse() const { return mGoldBarPulse.get(); }
    ::SafeAreaScript* SafeAreaScript() const { return mSafeAreaScript.get(); }
    engine::GameObject* Fader() const;
    UIFaderScript* FaderScript() const { return mWindows.Fader(); }
    UIShowHide* PlayButton() const { return mPlayButton.get(); }
    engine::Animator* SpecialEndLevelButton() const { return mSpecialEndLevelButton.get(); }
    engine::Text* SpecialGreeting() const { return mSpecialGreeting.get(); }
    SecretKeyPanelScript* SecretKeyPanel() const { return mSecretKeyPanel.get(); }
    PictureGiftIconScript* PictureGift() const { return mPictureGift.get(); }
    engine::Text* CheatSegmentText() const { return mCheatSegmentText.get(); }

    static constexpr int CHEAT_CLICKS = 25;
    static constexpr float COIN_INTERVAL = 0.1f;
    static constexpr float COLLECT_PAUSE = 0.5f;
    static constexpr float KEY_PAUSE = 0.5f;

    // The count-up takes at most this many steps of COIN_INTERVAL, however large the reward.
    static constexpr int32_t MAX_COIN_STEPS = 100;
    // The steps the gold is counted in: 10 up to 500, 50 above, and larger ones where those
    // would take more than MAX_COIN_STEPS (the last step takes what is left).
    static int32_t coinChunk(int32_t rewardGold) {
        const int32_t chunk = rewardGold <= 500 ? 10 : 50;
        const int32_t capped = rewardGold / MAX_COIN_STEPS + (rewardGold % MAX_COIN_STEPS != 0);
        return std::max(chunk, capped);
    }

  private:
    void setUp();
    void showGui(bool visible);
    // The backdrop a modal window gets: none while the scene is filmed against the chroma key.
    static WindowHostBase::Backdrop modalBackdrop();
    void onSkipVideoWatched();
    void landSecretKey(int slot);
    static void unavailableWindow(const char* name);
    void showMoves(int movesLeft);
    engine::Task completeCoroutine();
    engine::Task collectRewardCoroutine(engine::Ref<PulseScript> coinIcon,
                                        engine::Ref<engine::Text> valueText, int32_t rewardGold,
                                        bool doubleReward);
    engine::Task collectSecretKeyCoroutine(engine::Vec3 screenPosition);
    // Launches one flying coin from the coin icon to the gold bar; the bar shows `shownGold`
    // when it lands.
    void launchCoin(PulseScript* coinIcon, int64_t shownGold);
    void showGoldBarValue(int64_t gold);

    engine::Ref<::GameScript> mGameScript;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::GameObject> mSafeArea;
    engine::Ref<::ProgressBar> mProgressBar;
    engine::Ref<engine::Text> mMovesText;
    engine::Ref<UIShowHide> mSkipButton;
    engine::Ref<UIShowHide> mHomeButton;
    engine::Ref<UIShowHide> mGoldBar;
    engine::Ref<engine::Text> mGoldBarText;
    engine::Ref<PulseScript> mGoldBarPulse;
    engine::Ref<::SafeAreaScript> mSafeAreaScript;
    // A close hands over only from the developer panel (to the photo picker) and from an
    // agreed rating (to the review); otherwise the host takes the backdrop down.
    void onHide(WindowState closed, UIWindow& window, bool successfully);
    WindowHost<WindowState> mWindows{
        [this](WindowState closed, UIWindow& window, bool ok) { onHide(closed, window, ok); }};
    engine::Ref<UIShowHide> mPlayButton;
    engine::Ref<engine::Animator> mSpecialEndLevelButton;
    engine::Ref<engine::Text> mSpecialGreeting;
    engine::Ref<SecretKeyPanelScript> mSecretKeyPanel;
    engine::Ref<PictureGiftIconScript> mPictureGift;
    int32_t mRewardGold = 0;
    bool mDoubleReward = false;
    engine::Ref<engine::Text> mCheatSegmentText;
    int32_t mCheatButtonClickCounter = 0;
    float mProgress = 0.0f;

    // Once-only guards of the end-of-level flow and the skip.
    bool mCompleteStarted = false;
    bool mCollectStarted = false;
    bool mRewardShown = false;
    bool mSkipPending = false;
    bool mSkipDone = false;
    bool mLeaving = false;
    engine::SequenceHandle mCompleteHandle;
    engine::SequenceHandle mCollectHandle;
    std::vector<engine::Connection> mConnections;
};
