// The level scene's controller: builds the picture's boards and tiles, flies the camera and the
// tiles in, fits the camera, turns the player's touches into dragged rows and columns and
// counted moves, rewards newly joined seams, and runs the completion sequence up to the hand-over
// to the HUD's reward flow, recording the result and leaving the scene afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/level/Churn.h"
#include "game/level/InputHandler.h"
#include "game/level/IntVec2.h"
#include "game/level/LayoutShot.h"
#include "game/level/Tessellation.h"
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
class Material;
class RectTransform;
class Text;
class Texture;
} // namespace engine

class GameCameraLerp;
class GameFaderScript;
class GameUI;
class GiftBoxScript;
class PointerScript;
class PromohandScript;
class TileScript;

class GameScript : public engine::Component {
  public:
    enum class DragMode : int32_t { None = 0, Horizontal = 1, Vertical = 2 };

    // --- Level geometry and timing -----------------------------------------------------------
    static constexpr float GAME_BOUNDS_X = 5.6111107f;
    static constexpr float GAME_BOUNDS_Y = 10.0f;
    // The easel's frame is 404 x 720: every picture is cropped to that aspect.
    static constexpr float PICTURE_ASPECT = 0.5611111f;
    static constexpr float FRAME_WIDTH = 404.0f;
    static constexpr float FRAME_HEIGHT = 720.0f;
    static constexpr float BOSS_OFFSET_X = 2.8055553f;
    static constexpr float BOSS_OFFSET_Y = 10.0f;
    static constexpr int BOSS_BOARDS = 4;
    // A finger must travel this far on the board plane (a board is 5.61 wide) to start a drag.
    static constexpr float DRAG_THRESHOLD = 0.1f;
    // Dragged tiles float this far towards the camera.
    static constexpr float DRAG_LIFT = -0.25f;
    static constexpr float RAYCAST_DISTANCE = 1000.0f;
    static constexpr float SKIP_OFFER_SECONDS = 30.0f;
    static constexpr float BOSS_ZOOM_DELAY = 2.5f;
    static constexpr float BOSS_ZOOM_Z = -13.2f;
    static constexpr float COMPLETE_PAUSE = 1.0f;
    // Leaving a finished level: the restored picture stays this long, then the screen fades
    // to the back colour the next scene fades in from, at this speed (alpha per second).
    static constexpr float LEAVE_HOLD = 0.5f;
    static constexpr float LEAVE_FADE_SPEED = 2.5f;
    static constexpr int TILE_SORTING_ORDER = 10;
    static constexpr int DRAG_SORTING_ORDER = 100;
    static constexpr int KEY_COUNT_FOR_CHESTS = 3;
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
    static float InterTimer();
    // A replacement picture for the next level only.
    static inline std::shared_ptr<engine::Texture> CustomTexture;

    GameScript();
    ~GameScript() override;

    const char* typeName() const override { return "GameScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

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
    void setGameFader(engine::Ref<GameFaderScript> fader) { mGameFader = std::move(fader); }
    engine::GameObject* FinalFrame() const { return mFinalFrame.get(); }
    engine::GameObject* BackgroundObject() const { return mBackgroundObject.get(); }
    engine::RectTransform* PlinkoraSquareRect() const { return mPlinkoraSquareRect.get(); }

    // --- Gift box --------------------------------------------------------------------------------
    // The present of the gift box offer, placed in front of the camera; the cross-promotion
    // square goes and stays away for the rest of the level. None without its template.
    GiftBoxScript* showGiftBox(std::function<engine::Task()> onFilled, engine::Text* progressText);
    bool SquareForbidden() const { return mSquareForbidden; }

    // --- Drag state ------------------------------------------------------------------------------
    TileScript* FocusedTile() const { return mFocusedTile.get(); }
    engine::Vec3 FocusedInitialPosition() const { return mFocusedInitialPosition; }
    DragMode CurrentDragMode() const { return mCurrentDragMode; }
    // The picked-up tiles; empty when nothing is captured.
    const std::vector<engine::Ref<TileScript>>& Captured() const { return mCaptured; }
    IntVec2 CapturedLT() const { return mCapturedLT; }
    IntVec2 CapturedRB() const { return mCapturedRB; }
    const ::LayoutShot* LayoutShot() const { return mLayoutShot ? &*mLayoutShot : nullptr; }

    // --- Level state -----------------------------------------------------------------------------
    bool Complete() const { return mComplete; }
    int32_t SecretBonusCounter() const { return mSecretBonusCounter; }
    bool SkipEnabled() const { return mSkipEnabled; }
    const ::Churn& Churn() const { return mChurn; }
    const engine::SequenceHandle& FlyInCoroutine() const { return mFlyInCoroutine; }
    const engine::SequenceHandle& PulseCoroutine() const { return mPulseCoroutine; }
    const engine::SequenceHandle& FlyOutCoroutine() const { return mFlyOutCoroutine; }
    const engine::SequenceHandle& ConfettiCoroutine() const { return mConfettiCoroutine; }
    const engine::SequenceHandle& CompleteTapCoroutine() const { return mCompleteTapCoroutine; }
    engine::GameObject* PulseObject() const { return mPulseObject.get(); }
    // The reward handed to the HUD, once the picture-complete sequence has computed it.
    std::optional<int32_t> RewardGold() const { return mRewardGold; }
    bool LevelFinished() const { return mLevelFinished; }
    bool Leaving() const { return mLeaving; }

    // Touches are ignored while the tiles fly in, while an ending runs, while there is no board
    // and while the rewarded-video meter is on screen.
    bool TouchLocked() const;

    // --- Set-up and camera -----------------------------------------------------------------------
    void startFlyInCoroutine();
    // Builds the boards and tiles of the current picture (the fly-in's first step).
    void initLevel();
    void updateZoom();
    void zoomInTessellation();
    void zoomOutTessellation();
    void enableChromaKey(bool chromaKey);
    // The board-plane point under a screen point (pixels, origin bottom-left), in the back
    // plane's own frame; none when the ray misses the plane or there is no camera or plane.
    std::optional<engine::Vec3> hitBackPlane(engine::Vec2 pos) const;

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
    void handleCompleteTap(bool skip);
    // Records the result with the final, possibly multiplied, reward. Acts once.
    void finishLevel(int32_t rewardGold);
    // Acts once: an optional interstitial, then the next scene.
    void nextLevel(bool reloadMain, bool interstitial);
    void loadNextScene(bool reloadMain);
    // What the interstitial pacing rules read, as this level stands now.
    AdPacing::Context adPacingContext() const;
    void launchSingleConfetti(engine::Vec3 worldPosition, float scale);
    // The scene the level leaves for when it is not reloaded.
    static const char* nextSceneName(int keyCount);

    // --- Tutorial pointer and promo hand (GameScriptTutorial.cpp) -------------------------------
    void startPointerCoroutine();
    void stopPointerCoroutine();
    void showHand(int handId);
    const engine::SequenceHandle& PointerCoroutine() const { return mPointerCoroutine; }
    PointerScript* CurrentPointer() const { return mCurrentPointer.get(); }
    PromohandScript* HandCursor() const { return mHandCursor.get(); }

    // --- Pure rules, for the set-up --------------------------------------------------------------
    // The part of a w x h texture that fills the 404 : 720 frame, centred (x, y from the top).
    static engine::Rect cropRect(int textureWidth, int textureHeight);
    // The perspective camera's vertical field of view for a screen aspect (width / height).
    static float fieldOfViewForAspect(float aspect);
    // The grid size of this level: the player's level, a forced index, or a special level's.
    static IntVec2 levelBounds(int totalProgress, bool boss, int customBounds,
                               int specialCustomBounds);
    // A stand-in picture when the picture's image is missing or damaged: soft gradients, so
    // every cell still differs from its neighbours and the level stays playable.
    static std::shared_ptr<engine::Texture> placeholderTexture();

  private:
    // The burst of a joined seam after column (vertical) or row `line`: glow, coins and the
    // seam's secret bonus, counted once.
    void coinBurst(bool vertical, int line);
    engine::Task startCoroutine();
    engine::Task flyInCoroutine();
    engine::Task bossZoomCoroutine();
    engine::Task sessionStartCoroutine();
    engine::Task completeTapCoroutine(bool skip);
    engine::Task pictureCompleteCoroutine(bool skip);
    engine::Task pulseCoroutine();
    engine::Task leaveCoroutine(std::string scene);
    engine::Task flyOutCoroutine();
    engine::Task confettiCoroutine();
    engine::Task pointerCoroutine(engine::Ref<TileScript> tile1, engine::Ref<TileScript> tile2);
    engine::Task pointerTapCoroutine();
    void destroyPointer();
    // The promo hand follows the finger and shows its press; nothing without a hand.
    void updateHandCursor();
    void pressHandCursor(bool pressed);
    void rescaleHandCursor(float delta);

    void onSceneStarted();
    void placeBackPlane();
    void readInterTimers();
    void buildBoard(std::unique_ptr<::Tessellation> board, const engine::Material* picture,
                    const engine::Material* depth);
    void placeSecretKey();
    void initGiftIcon();
    void developerKeys();
    void completeByPlay();
    // Drops the drag: captured tiles land on their cells and everything is forgotten.
    void settleDrag();
    void showInterstitial(const std::string& place, std::function<void()> after);
    engine::Animator* cameraAnimator() const;
    void triggerCamera(const char* trigger);
    bool progressBarActive() const;
    std::vector<TileScript*> allTiles() const;
    std::string levelId() const;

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

    engine::Ref<TileScript> mFocusedTile;
    std::vector<engine::Ref<TileScript>> mCaptured;
    engine::Vec3 mFocusedInitialPosition;
    DragMode mCurrentDragMode = DragMode::None;
    IntVec2 mCapturedLT;
    IntVec2 mCapturedRB;
    std::optional<::LayoutShot> mLayoutShot;

    engine::SequenceHandle mFlyInCoroutine;
    engine::SequenceHandle mPulseCoroutine;
    engine::SequenceHandle mFlyOutCoroutine;
    engine::SequenceHandle mConfettiCoroutine;
    engine::SequenceHandle mCompleteTapCoroutine;
    engine::SequenceHandle mPointerCoroutine;
    engine::Ref<PointerScript> mCurrentPointer;
    engine::Ref<PromohandScript> mHandCursor;
    engine::Ref<engine::GameObject> mPulseObject;
    bool mComplete = false;
    int32_t mSecretBonusCounter = 0;
    bool mSkipEnabled = false;
    ::Churn mChurn;

    // Once-only steps of the ending: the ending starts, the reward is computed and handed over,
    // the result is recorded and the scene is left, each at most once per level.
    bool mEndingStarted = false;
    bool mSquareForbidden = false;
    std::optional<int32_t> mRewardGold;
    bool mLevelFinished = false;
    bool mLeaving = false;
    bool mSceneRequested = false;

    engine::Connection mFocusRegained;
};
