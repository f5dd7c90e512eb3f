// The frame shop's interface: three pages of nine frames in a horizontal scroll view that
// snaps to a page, the page points, the gold and video unlock buttons, the roulette that
// picks the unlocked frame among the page's locked ones, the choice of the picture's frame,
// the way home, and the one window the shop opens (not enough gold).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Config.h"
#include "game/ui/WindowHost.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Random;
class ScrollRect;
class Text;
} // namespace engine

class PulseScript;
class SafeAreaScript;
class ShopScript;
class ShopUITutorial;
class UIShowHide;

class ShopUI : public engine::Component, public WindowHostOwner {
  public:
    enum class WindowState { None = 0, NotEnoughGold = 1 };

    static constexpr int PAGE_COUNT = 3;
    static constexpr int FRAMES_PER_PAGE = Config::FRAME_PAGE;
    // Frame 1 is "no frame", 2 is always allowed; 4..30 are sold.
    static constexpr int NO_FRAME = 1;
    static constexpr int FREE_FRAME = 2;
    static constexpr const char* VIDEO_PLACE = "RV_UnlockShop:Frame";
    static constexpr const char* FRAME_SPRITE = "ui/gfx/gui_frame_";
    // A page scroll covers the whole width in 1 / SCROLL_SPEED seconds.
    static constexpr float SCROLL_SPEED = 4.0f;
    // A flick shifts the release point by velocity / FLICK_SCALE, at most FLICK_MAX_SHIFT.
    static constexpr float FLICK_SCALE = 5000.0f;
    static constexpr float FLICK_MAX_SHIFT = 0.3f;
    // The roulette runs for 1 / ROULETTE_SPEED seconds over 15..24 steps.
    static constexpr float ROULETTE_SPEED = 0.2f;
    static constexpr int ROULETTE_MIN_STEPS = 15;
    static constexpr int ROULETTE_EXTRA_STEPS = 9;
    static constexpr float ROULETTE_HOLD = 0.1f;
    static constexpr float AFTER_UNLOCK_WAIT = 1.0f;
    static constexpr float HOME_POINTER_DELAY = 1.0f;
    // The room dims in umber behind a window, as it does in the level.
    static constexpr engine::Color BACKDROP_COLOR = WindowHostBase::BACKDROP_COLOR;

    struct PageSet {
        int FirstIndex = -1;
        std::array<engine::Ref<PulseScript>, FRAMES_PER_PAGE> Frames;
        std::array<engine::Ref<engine::Button>, FRAMES_PER_PAGE> FrameButtons;
        std::array<engine::Ref<engine::GameObject>, FRAMES_PER_PAGE> FrameFocus;
        std::array<engine::Ref<PulseScript>, FRAMES_PER_PAGE> FrameSelection;
    };

    // The roulette drawn for one unlock: it walks `Steps` positions over `Count` locked frames
    // from `Start` and, with the square-root easing, slows down to stop on `Choice`.
    struct Roulette {
        int Steps = 0;
        int Count = 0;
        int Choice = 0;
        int Start = 0;
        static Roulette draw(int count, engine::Random& random);
        // The highlighted position at progress t in [0, 1].
        int positionAt(float t) const;
    };

    // Plain rules of the page layout (tables in the tests).
    static int pageFirstIndex(int page);
    // Page 0, 1 or 2 for a horizontal normalized position.
    static int nearestPage(float x);
    // Whether page point `point` (0..2) shows its dimmed look at position x.
    static bool pagePointDimmed(int point, float x);
    // Where a release at x with horizontal velocity (canvas units per second) snaps to.
    static float snapTarget(float x, float velocityX);
    // "ui/gfx/gui_frame_" and the index as two digits.
    static std::string frameSprite(int index);

    const char* typeName() const override { return "ShopUI"; }
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    void setShopScript(ShopScript* shop);
    const WindowHostBase& Windows() const override { return mWindows; }
    WindowState State() const { return mWindows.State(); }

    void handleFrameClick(int frameIndex);
    void handleNoFrameClick() { handleFrameClick(NO_FRAME); }
    void handleUnlockClick();
    void handleAdsClick();
    void handleHomeClick();
    void handlePage1PointClick() { scrollToPage(0); }
    void handlePage2PointClick() { scrollToPage(1); }
    void handlePage3PointClick() { scrollToPage(2); }
    void scrollToPage(int pageIndex);
    void scrollToNearestPage();
    int getNearestPage();
    void updateSelection(bool pulse);
    void updateUnlockButtonsInteractable(int currentPage);
    void updateUnlockButtonValue();
    void updateGold();
    void updatePagePointButtons();
    void lockUI(bool hideStuff);
    void unlockUI(bool enablePagePoints);
    void showNotEnoughGold();
    void handleGoldChanged(int diff);

    // State, for the tests and the bot.
    bool Changed() const { return mChanged; }
    bool Unlocking() const { return mUnlockRandomCoroutine.running() || mAwaitingMeter; }
    bool VideoPending() const { return mVideoPending; }
    bool Scrolling() const { return mScrollToCoroutine.running(); }
    const std::array<PageSet, PAGE_COUNT>& Pages() const { return mPages; }
    // The roulette of the running (or last) unlock, and the frame it unlocked (0 before).
    const Roulette& LastRoulette() const { return mLastRoulette; }
    int LastUnlocked() const { return mLastUnlocked; }
    // The locked frames of a page, in slot order.
    std::vector<int> lockedFrames(int page) const;
    engine::ScrollRect* ScrollView() const { return mScrollView.get(); }
    engine::Button* UnlockButton() const { return mUnlockButton.get(); }
    engine::Button* AdsButton() const { return mAdsButton.get(); }
    engine::Button* HomeButtonButton() const { return mHomeButtonButton.get(); }
    engine::Button* PagePoint(int i) const { return mPagePoints[static_cast<size_t>(i)].get(); }
    ShopUITutorial* Tutorial() const { return mTutorial.get(); }

  private:
    engine::Task scrollToCoroutine(float targetX);
    engine::Task unlockRandomCoroutine(int page);
    engine::Task showPointerHomeCoroutine();
    void startUnlock(int page);
    void onHide(WindowState closed, bool successfully);
    engine::Button* connect(engine::GameObject* object, void (ShopUI::*handler)());
    void setPagePointsInteractable(bool interactable);
    void setDragging(bool enabled);
    bool pageHasLocked(int page) const { return !lockedFrames(page).empty(); }
    int currentFrame() const;
    static bool videoReady();

    engine::Ref<ShopScript> mShopScript;
    engine::Ref<engine::GameObject> mCanvas;
    engine::Ref<ShopUITutorial> mTutorial;
    engine::Ref<SafeAreaScript> mSafeAreaScript;
    engine::Ref<engine::GameObject> mSafeArea;
    WindowHost<WindowState> mWindows{
        [this](WindowState closed, bool successfully) { onHide(closed, successfully); }};
    engine::Ref<UIShowHide> mGoldBar;
    engine::Ref<engine::Text> mGoldText;
    engine::Ref<UIShowHide> mHomeButton;
    engine::Ref<engine::Button> mHomeButtonButton;
    engine::Ref<UIShowHide> mNoFrameButton;
    engine::Ref<engine::ScrollRect> mScrollView;
    engine::Ref<engine::Button> mUnlockButton;
    engine::Ref<engine::Text> mUnlockButtonValue;
    engine::Ref<engine::Button> mAdsButton;
    std::array<engine::Ref<engine::Button>, PAGE_COUNT> mPagePoints;
    std::array<PageSet, PAGE_COUNT> mPages;
    engine::SequenceHandle mUnlockRandomCoroutine;
    engine::SequenceHandle mScrollToCoroutine;
    engine::SequenceHandle mPointerHomeCoroutine;
    bool mChanged = false;
    bool mMouseDown = false;
    // The first visit's tutorial holds the page points until its first frame is applied.
    bool mTutorialHoldsPages = false;
    // A video was asked for and has not answered: no second request, no other unlock.
    bool mVideoPending = false;
    // A granted video's unlock waits for the meter overlay to hand back.
    bool mAwaitingMeter = false;
    bool mSetUp = false;
    Roulette mLastRoulette;
    int mLastUnlocked = 0;
    std::vector<engine::Connection> mConnections;
};
