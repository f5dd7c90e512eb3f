// The gallery's interface controller: the on-screen controls (play/replay, frame shop, picture
// info, arrows, zoom, collections, secret gallery, daily missions, settings, the meter, gold,
// the collection's progress bar, the floating caption, the next-collection button), the fader
// and at most one open window. It decides what a press of Play starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"
#include "game/core/User.h"
#include "game/ui/WindowHost.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Text;
} // namespace engine

class GalleryProgressBar;
class GalleryScript;
class PlayReplayButtonScript;
class TutorialPointerScript;
class UIFaderScript;
class UIShowHide;
class UpgradeButtonScript;

class GalleryUI : public engine::Component, public WindowHostOwner {
  public:
    enum class WindowState {
        None,
        PictureInfo,
        Collections,
        RichCollections,
        LockedCollection,
        SecretGalleryLocked,
        WelcomeSecretGallery,
        Congratulations,
        NotEnoughGold,
        DailyMission,
        RvMeter,
        RvReward,
        Settings,
    };

    // The look of the frame-shop button.
    enum class UpgradeLook { Disabled, Gold, Video };
    // The look of the play/replay widget.
    enum class PlayLook { Play, Replay, Video, Disabled };

    // Which controls show, from plain values (the tests read it as a table).
    struct Buttons {
        bool main = false; // gold, menu, secret, settings, shop, play/replay, info
        bool left = false;
        bool right = false;
        bool secretNext = false;
        bool progressBar = false;
        bool zoomIn = false;
        bool zoomOut = false;
        UpgradeLook upgrade = UpgradeLook::Gold;
        int upgradeGold = 0;
        PlayLook play = PlayLook::Play;
        bool infoImage = false;
    };
    struct ButtonsInput {
        bool visible = false;
        int nearestSpot = -1;
        int spotCount = 0;
        int pictureCount = 0;
        int frame = 0;
        User::FoggedState fog = User::FoggedState::Unfogged;
        bool secretMuseum = false;
        bool zoomed = false;
        bool shopEnabled = true;
        bool videoReady = false;
        bool allowReplay = false;
        int frameCost = 0;
    };
    static Buttons decideButtons(const ButtonsInput& in);

    const char* typeName() const override { return "GalleryUI"; }
    void onCreate() override;
    void update(float dt) override;
    void onDestroy() override;

    void setGalleryScript(GalleryScript* gallery);
    WindowState State() const { return mWindows.State(); }
    const WindowHostBase& Windows() const override { return mWindows; }

    void showButtons(bool visible, int nearestSpot);
    void syncFloatTextValues(const std::string& authorValue, const std::string& titleValue,
                             const std::string& infoValue);
    void syncFloatTextPosition(engine::Vec3 authorPosition, engine::Vec3 titlePosition,
                               engine::Vec3 infoPosition, float alpha);
    void syncPlayNextAlpha(float alpha);
    void onFrameClick();
    void showZoomOut(bool visible);
    engine::GameObject* ZoomOutButtonObject() const;

    // Whether Play replays the picture at the spot instead of the collection's next.
    bool allowReplay(int nearestSpot) const;
    // The museum picture shown at a spot of the current collection.
    const Config::PictureDesc* pictureAtSpot(int nearestSpot) const;

    // Windows, each opened through the scene's window host.
    void showGalleryPictureInfo(int pictureIndex);
    void showMenu();
    void showRichCollections();
    void showLockedCollection(const Config::GameItemDesc* desc);
    void showSecretGalleryLocked();
    void showWelcomeSecretGallery();
    void showCongratulations();
    void showNotEnoughGold();
    void showDailyMission();
    void showRvMeter();
    void showRvReward(std::shared_ptr<UIWindow> rewardWindow);
    void showSettings();
    // A window opened in `closed` has closed; the host has already forgotten it.
    void onHide(WindowState closed, bool successfully);

    // Handlers.
    void handlePlayClick();
    void handleVideoClick();
    void handleInfoClick();
    void handleUpgradeClick() { onFrameClick(); }
    void handleZoomInClick();
    void handleZoomOutClick();
    void handleMenuClick();
    void handleSecretClick();
    void handleSecretNextClick();
    // After a locked collection was unlocked: its first picture to restore, at once.
    void playUnlockedCollection();
    void handleDailyMissionClick() { showDailyMission(); }
    void handleSettingsClick() { showSettings(); }
    void handleLeftClick();
    void handleRightClick();
    void handleRvMeterClick() { showRvMeter(); }
    void handleGoldChanged(int diff);

    // What the last showButtons decided (tests, the bot).
    const Buttons& LastButtons() const { return mLastButtons; }
    engine::Text* InfoText() const { return mInfoText.get(); }
    engine::Text* LabelTitle() const { return mLabelTitle.get(); }
    GalleryProgressBar* ProgressBarScript() const { return mProgressBarScript.get(); }
    PlayReplayButtonScript* PlayReplay() const { return mPlayReplayButtonScript.get(); }
    // The observer position of the progress bar: spot plus fraction over the picture count.
    static float progressObserver(int nearest, float fraction, int pictureCount);

  private:
    engine::Button* connect(engine::GameObject* object, void (GalleryUI::*handler)());
    void showGold();
    void showControl(UIShowHide* control, bool visible);

    engine::Ref<GalleryScript> mGallery;
    engine::Ref<engine::GameObject> mCanvas;
    engine::Ref<engine::GameObject> mSafeArea;
    WindowHost<WindowState> mWindows{
        [this](WindowState closed, bool successfully) { onHide(closed, successfully); }};
    engine::Ref<UIShowHide> mGoldBar;
    engine::Ref<engine::Text> mGoldText;
    engine::Ref<UIShowHide> mRvMeterButton;
    engine::Ref<engine::GameObject> mRvMeterExclamation;
    engine::Ref<engine::Image> mRvMeterProgress;
    engine::Ref<TutorialPointerScript> mRvMeterButtonPointer;
    engine::Ref<UIShowHide> mZoomInButton;
    engine::Ref<UIShowHide> mZoomOutButton;
    engine::Ref<UIShowHide> mMenuButton;
    engine::Ref<UIShowHide> mSecretButton;
    engine::Ref<UIShowHide> mDailyMissionButton;
    engine::Ref<engine::GameObject> mDailyMissionExclamation;
    engine::Ref<UIShowHide> mSettingsButton;
    engine::Ref<UIShowHide> mLeftButton;
    engine::Ref<UIShowHide> mRightButton;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::Text> mAuthorText;
    engine::Ref<engine::Text> mTitleText;
    engine::Ref<engine::Text> mInfoText;
    engine::Ref<engine::GameObject> mLabel;
    engine::Ref<engine::Text> mLabelTitle;
    engine::Ref<engine::Text> mLabelAuthor;
    engine::Ref<UIShowHide> mProgressBar;
    engine::Ref<GalleryProgressBar> mProgressBarScript;
    engine::Ref<UIShowHide> mSecretNextButton;
    engine::Ref<UIShowHide> mUpgradeButton;
    engine::Ref<engine::Button> mUpgradeButtonButton;
    engine::Ref<engine::Text> mUpgradeText;
    engine::Ref<UpgradeButtonScript> mUpgradeButtonScript;
    engine::Ref<UIShowHide> mPlayReplayButton;
    engine::Ref<PlayReplayButtonScript> mPlayReplayButtonScript;
    engine::Ref<UIShowHide> mInfoButton;
    engine::Ref<engine::Image> mInfoButtonImage;
    engine::Ref<engine::Image> mNextButton;
    engine::Ref<engine::Text> mNextButtonText;
    std::vector<engine::Connection> mConnections;
    // The open meter window: its result decides what its close leads to.
    std::shared_ptr<class RvMeterWindow> mMeterWindow;
    // The open rich collections window: the collection picked in it leads on.
    std::shared_ptr<class RichCollectionsWindow> mRichWindow;
    Buttons mLastButtons;
};
