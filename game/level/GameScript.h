// The level scene's controller. It finds the scene's fixed objects, creates the HUD, and
// orchestrates the level's parts: the boards built by `LevelBuilder`, the camera
// (`LevelCamera`), the finger's drag (`BoardDrag` over the move rule of `Board`), the counted
// moves and the seams they join, the ending (`LevelEnding`), advertising (`LevelAds`), the
// tutorial (`TutorialDirector`) and the developer keys. The HUD hears it through `Events()`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/level/BoardDrag.h"
#include "game/level/Churn.h"
#include "game/level/InputHandler.h"
#include "game/level/IntVec2.h"
#include "game/level/LayoutShot.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelEnding.h"
#include "game/level/Tessellation.h"
#include "game/level/tutorial/TutorialDirector.h"
#include "game/services/AdPacing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Collider;
class GameObject;
class RectTransform;
class Text;
class Texture;
} // namespace engine

class GameFaderScript;
class GameUI;
class GiftBoxScript;
class PointerScript;
class PromohandScript;
class TileScript;

class GameScript : public engine::Component {
  public:
    using DragMode = BoardDrag::DragMode;

    // What the level tells its HUD. Raised synchronously, in the order the level acts.
    struct LevelEvents {
        engine::Event<float> ProgressChanged;
        // The progress bar's steps: one per board.
        engine::Event<int> BossStepsSet;
        // Play moved on to board `index` of a boss picture.
        engine::Event<int> BossStepReached;
        engine::Event<> TilesMoved;
        engine::Event<> TouchedDown;
        engine::Event<> SkipEnabled;
        engine::Event<> Completed;
        engine::Event<int32_t> RewardReady;
        // The player tapped the tile carrying the secret key (its key is already taken off).
        engine::Event<TileScript*> SecretKeyTaken;
        engine::Event<> SpecialEndReached;
        // The developer switch that hides the HUD.
        engine::Event<bool> GuiShown;
    };

    // --- Level geometry and timing -----------------------------------------------------------
    static constexpr float GAME_BOUNDS_X = LevelBuilder::GAME_BOUNDS_X;
    static constexpr float GAME_BOUNDS_Y = LevelBuilder::GAME_BOUNDS_Y;
    static constexpr int BOSS_BOARDS = LevelBuilder::BOSS_BOARDS;
    static constexpr float SKIP_OFFER_SECONDS = 30.0f;
    static constexpr float BOSS_ZOOM_DELAY = 2.5f;
    static constexpr float BOSS_ZOOM_Z = LevelCamera::BOSS_ZOOM_Z;
    static constexpr int TILE_SORTING_ORDER = BoardDrag::TILE_SORTING_ORDER;
    static constexpr int DEFAULT_INTER_TIMER = 30;

    // --- Statics: they survive scene loads -------------------------------------------------------
    // Seconds in level scenes since the last interstitial.
    static inline float AdvertisementTime = 0.0f;
    // The promo hand's scale x 1000.
    static inline int32_t mHandScale = 1000;
    static float HandScale() { return static_cast<float>(mHandScale) / 1000.0f; }
    static void setHandScale(float scale) { mHandScale = static_cast<int32_t>(scale * 1000.0f); }
    // The level starts with a still camera and waits for the HUD's Play button.
    static inline bool FromStatic = false;
    // The last collection of the main museum was just completed.
    static inline bool GameFinished = false;
    static inline float _interTimer = DEFAULT_INTER_TIMER;
    static inline float _interTimerAgressive = DEFAULT_INTER_TIMER;
    static float InterTimer() { return LevelAds::InterTimer(); }
    // A replacement picture for the next level only.
    static inline std::shared_ptr<engine::Texture> CustomTexture;

    GameScript();
    ~GameScript() override;

    const char* typeName() const override { return "GameScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    LevelEvents& Events() { return mEvents; }
    LevelCamera& CameraRig() { return mCameraRig; }
    LevelEnding& Ending() { return mEnding; }
    const LevelEnding& Ending() const { return mEnding; }
    LevelAds& Ads() { return mAds; }
    TutorialDirector& Tutorial() { return mTutorial; }

    // --- Scene references ------------------------------------------------------------------------
    engine::GameObject* CameraObject() const { return mCameraObject.get(); }
    engine::Camera* Camera() const { return mCamera.get(); }
    engine::GameObject* LocationObject() const { return mLocationObject.get(); }
    engine::Collider* BackPlaneCollider() const { return mBackPlaneCollider.get(); }
    ::InputHandler& InputHandler() { return mInputHandler; }
    std::vector<std::unique_ptr<::Tessellation>>& Tessellations() { return mTessellations; }
    int32_t CurrentTessellation() const { return mCurrentTessellation; }
    // The board being played, or none before the boards exist.
    ::Tessellation* Tessellation() const;
    engine::Vec3 Origin() const { return mOrigin; }
    ::GameUI* GameUI() const { return mGameUI.get(); }
    // Set in the scene; may be absent.
    GameFaderScript* GameFader() const { return mGameFader.get(); }
    engine::GameObject* FinalFrame() const { return mFinalFrame.get(); }
    engine::GameObject* BackgroundObject() const { return mBackgroundObject.get(); }
    engine::RectTransform* PlinkoraSquareRect() const { return mPlinkoraSquareRect.get(); }

    // --- Gift box --------------------------------------------------------------------------------
    // The present of the gift box offer, placed in front of the camera; the cross-promotion
    // square goes and stays away for the rest of the level. None without its template.
    GiftBoxScript* showGiftBox(std::function<engine::Task()> onFilled, engine::Text* progressText);
    bool SquareForbidden() const { return mSquareForbidden; }

    // --- Drag state ------------------------------------------------------------------------------
    const ::BoardDrag& Drag() const { return mDrag; }
    TileScript* FocusedTile() const { return mDrag.FocusedTile(); }
    engine::Vec3 FocusedInitialPosition() const { return mDrag.FocusedInitialPosition(); }
    DragMode CurrentDragMode() const { return mDrag.CurrentDragMode(); }
    // The picked-up tiles; empty when nothing is captured.
    const std::vector<engine::Ref<TileScript>>& Captured() const { return mDrag.Captured(); }
    IntVec2 CapturedLT() const { return mDrag.CapturedLT(); }
    IntVec2 CapturedRB() const { return mDrag.CapturedRB(); }
    const ::LayoutShot* LayoutShot() const { return mDrag.LayoutShot(); }

    // --- Level state -----------------------------------------------------------------------------
    bool Complete() const { return mEnding.Complete(); }
    int32_t SecretBonusCounter() const { return mSecretBonusCounter; }
    bool SkipEnabled() const { return mSkipEnabled; }
    const ::Churn& Churn() const { return mChurn; }
    const engine::SequenceHandle& FlyInCoroutine() const { return mFlyInCoroutine; }
    const engine::SequenceHandle& PulseCoroutine() const { return mEnding.PulseCoroutine(); }
    const engine::SequenceHandle& FlyOutCoroutine() const { return mEnding.FlyOutCoroutine(); }
    const engine::SequenceHandle& ConfettiCoroutine() const { return mEnding.ConfettiCoroutine(); }
    const engine::SequenceHandle& CompleteTapCoroutine() const {
        return mEnding.CompleteTapCoroutine();
    }
    engine::GameObject* PulseObject() const { return mEnding.PulseObject(); }
    // The reward handed to the HUD, once the picture-complete sequence has computed it.
    std::optional<int32_t> RewardGold() const { return mEnding.RewardGold(); }
    bool LevelFinished() const { return mEnding.CurrentPhase() >= LevelEnding::Phase::Recorded; }
    bool Leaving() const { return mEnding.CurrentPhase() >= LevelEnding::Phase::Leaving; }

    // Touches are ignored while the tiles fly in, while an ending runs, while there is no board
    // and while the rewarded-video meter is on screen.
    bool TouchLocked() const;

    // --- Set-up and camera -----------------------------------------------------------------------
    void startFlyInCoroutine();
    // Builds the boards and tiles of the current picture (the fly-in's first step).
    void initLevel();
    void updateZoom() { mCameraRig.updateZoom(); }
    void zoomInTessellation() { mCameraRig.zoomInTessellation(); }
    void zoomOutTessellation() { mCameraRig.zoomOutTessellation(); }
    void enableChromaKey(bool chromaKey) { mCameraRig.enableChromaKey(chromaKey); }
    // The board-plane point under a screen point (pixels, origin bottom-left), in the back
    // plane's own frame; none when the ray misses the plane or there is no camera or plane.
    std::optional<engine::Vec3> hitBackPlane(engine::Vec2 pos) const {
        return mCameraRig.hitBackPlane(pos);
    }
    void triggerCamera(const char* trigger) { mCameraRig.trigger(trigger); }

    // --- Touches and moves -----------------------------------------------------------------------
    // The input callback given to the InputHandler every frame.
    void processInputState(::InputHandler::InputState state, ::InputHandler::InputState lastState);
    // Board-plane points; none when the touch is off the plane.
    void handleTouchDown(std::optional<engine::Vec3> wpcurr);
    void handleTouchMove(engine::Vec3 wpbegin, engine::Vec3 wpcurr, engine::Vec3 wplast);
    void handleTouchUp(std::optional<engine::Vec3> wpcurr);
    void capture(bool horizontal);
    void updateCapturedBounds();
    void verticalCoinBurst(int tileX);
    void horizontalCoinBurst(int tileY);

    // --- Completion and leaving ------------------------------------------------------------------
    // Completes the level at once (the HUD's skip, the developer panel, F1). Acts once.
    void cheatComplete();
    void handleCompleteTap(bool skip) { mEnding.handleCompleteTap(skip); }
    // Records the result with the final, possibly multiplied, reward. Acts once.
    void finishLevel(int32_t rewardGold, bool giftOpened = false) {
        mEnding.finishLevel(rewardGold, giftOpened);
    }
    // Acts once: an optional interstitial, then the next scene.
    void nextLevel(bool reloadMain, bool interstitial) {
        mEnding.nextLevel(reloadMain, interstitial);
    }
    void loadNextScene(bool reloadMain) { mEnding.loadNextScene(reloadMain); }
    // What the interstitial pacing rules read, as this level stands now.
    AdPacing::Context adPacingContext() const { return mAds.context(); }
    void launchSingleConfetti(engine::Vec3 worldPosition, float scale) {
        mEnding.launchSingleConfetti(worldPosition, scale);
    }
    // The scene the level leaves for when it is not reloaded.
    static const char* nextSceneName(int keyCount) { return LevelEnding::nextSceneName(keyCount); }

    // --- Tutorial pointer and promo hand ---------------------------------------------------------
    void startPointerCoroutine() { mTutorial.startPointerCoroutine(); }
    void stopPointerCoroutine() { mTutorial.stopPointerCoroutine(); }
    void showHand(int handId) { mTutorial.showHand(handId); }
    const engine::SequenceHandle& PointerCoroutine() const { return mTutorial.PointerCoroutine(); }
    PointerScript* CurrentPointer() const { return mTutorial.CurrentPointer(); }
    PromohandScript* HandCursor() const { return mTutorial.HandCursor(); }

    // --- Pure rules, for the set-up --------------------------------------------------------------
    static engine::Rect cropRect(int textureWidth, int textureHeight) {
        return LevelBuilder::cropRect(textureWidth, textureHeight);
    }
    static float fieldOfViewForAspect(float aspect) {
        return LevelCamera::fieldOfViewForAspect(aspect);
    }
    static IntVec2 levelBounds(int totalProgress, bool boss, int customBounds,
                               int specialCustomBounds) {
        return LevelBuilder::levelBounds(totalProgress, boss, customBounds, specialCustomBounds);
    }
    static std::shared_ptr<engine::Texture> placeholderTexture() {
        return LevelBuilder::placeholderTexture();
    }

  private:
    // The burst of a joined seam after column (vertical) or row `line`: glow, coins and the
    // seam's secret bonus, counted once.
    void coinBurst(bool vertical, int line);
    static bool isBoss();
    void takeSecretKey(std::optional<engine::Vec3> wpcurr);
    void countMove();
    void boardCompleted();
    engine::Task startCoroutine();
    engine::Task flyInCoroutine();
    engine::Task bossZoomCoroutine();

    void onSceneStarted();
    void completeByPlay();
    std::vector<TileScript*> allTiles() const;

    LevelEvents mEvents;
    LevelCamera mCameraRig{*this};
    LevelEnding mEnding{*this};
    LevelAds mAds{*this};
    TutorialDirector mTutorial{*this};
    ::BoardDrag mDrag;

    engine::Ref<engine::GameObject> mCameraObject;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::GameObject> mLocationObject;
    engine::Ref<engine::Collider> mBackPlaneCollider;
    ::InputHandler mInputHandler;
    std::vector<std::unique_ptr<::Tessellation>> mTessellations;
    int32_t mCurrentTessellation = 0;
    engine::Vec3 mOrigin;
    engine::Ref<::GameUI> mGameUI;
    engine::Ref<GameFaderScript> mGameFader;
    engine::Ref<engine::GameObject> mFinalFrame;
    engine::Ref<engine::GameObject> mBackgroundObject;
    engine::Ref<engine::RectTransform> mPlinkoraSquareRect;

    engine::SequenceHandle mFlyInCoroutine;
    int32_t mSecretBonusCounter = 0;
    bool mSkipEnabled = false;
    bool mSquareForbidden = false;
    ::Churn mChurn;

    engine::Connection mFocusRegained;
};
