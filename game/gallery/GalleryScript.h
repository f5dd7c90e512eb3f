// The museum scene's controller: it picks the collection to show, builds the wall segments and
// the picture spots, hangs a picture on every spot, places the camera and plays the hand-back
// after a level, creates the HUD, moves the camera along the wall under the player's finger
// (drag, flick, snap, flights, zoom) and keeps the floating caption in step with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Config.h"
#include "game/level/InputHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Collider;
class GameObject;
} // namespace engine

class GalleryCameraInertial;
class GalleryPictureScript;
class GalleryUI;

class GalleryScript : public engine::Component {
  public:
    enum class LevelFinishMode { None = 0, Progress = 1, Replay = 2 };

    // Set by the level just before it returns to the gallery: Progress when the collection's
    // next unrestored picture was completed, Replay for a picture restored before.
    static inline LevelFinishMode FinishedLevel = LevelFinishMode::None;

    static constexpr int TOUCH_FPS = 40;
    static constexpr int TOUCH_QUEUE_LENGTH = 4;
    // Scene units between wall segments; the first segment's offset from the template.
    static constexpr float WALL_STEP = 60.0f;
    static constexpr float WALL_FIRST = -90.0f;
    // A finger must travel this far on the back plane before a touch becomes a drag.
    static constexpr float DRAG_THRESHOLD = 0.25f;
    // The caption fades out over this distance on either side of a picture.
    static constexpr float CAPTION_FADE = 5.0f;

    const char* typeName() const override { return "GalleryScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    // --- The decisions, as functions of plain values (the tests read them as tables) ---

    // P: restored pictures counted from the first, up to the first without a frame.
    static int collectionProgress(const std::vector<int>& frames);
    // N: P, plus the spot of the next picture while the collection is unfinished or allows a
    // look at the next collection.
    static int spotCount(int progress, int pictureCount, bool allowNext);
    // Spots per wall segment.
    static int spotsPerWall(bool shopEnabled) { return shopEnabled ? 3 : 4; }
    // How many spots each wall segment carries, first and last empty.
    static std::vector<int> wallLayout(int spots, int perWall);

    // What the camera does when the scene opens.
    struct HandBack {
        bool place = false;             // the camera goes to `index` (a picture is selected)
        int index = 0;                  // the spot the camera starts at
        bool moveOn = false;            // fly one spot right
        bool appearAfterFlight = false; // the restored picture appears when the flight lands
        bool appearNow = false;         // the picture at `index` appears at once
        bool appearInPlace = false;     // without a flight: the picture at `index` appears
                                        // when it is unfogged
    };
    static HandBack planHandBack(int selected, int spots, int progress, bool fogged,
                                 LevelFinishMode mode, bool focusShop);

    // Moves the current collection to one the player has begun when it has nothing restored.
    static void correctCurrentCollection();

    // --- Queries ---
    int getCollectionProgress() const;
    int SpotCount() const { return static_cast<int>(PictureSpots.size()); }
    int getNearestSpot(float cameraX) const;
    int getNearestSpot() const;
    static int getNextUnlockFrameCost();
    bool HasAnimatedPicture() const;
    bool Interactable() const;
    bool Zoomed() const { return mZoomed; }
    bool Flying() const { return mFlight.running(); }
    const Config::CollectionDesc* Collection() const;

    // --- Camera ---
    void cameraFly(int toSpot, float addSpeed, bool callDoAppear, bool hardLock);
    void cameraMoveNext(bool callDoAppear);
    void cameraFlyToNearestSpot(int weight);
    void cameraZoomIn();
    void cameraZoomOut();
    // Stops the running flight and undoes what it holds: the lock it set, the picture it was to
    // reveal.
    void stopFlight();

    engine::Vec3 hitBackPlane(float x, float y) const;
    bool hitPicture(float x, float y, int pictureIndex) const;
    void handlePictureClick(int pictureIndex);
    void stopCaptionSync();
    // The Next button's alpha: 0 up to the second-to-last spot, 1 at the last.
    float nextAlpha(float cameraX) const;

    // --- Scene objects and state (public so the camera, the HUD and tests reach them) ---
    engine::Ref<engine::GameObject> CameraObject;
    engine::Ref<engine::Camera> Camera;
    engine::Ref<GalleryCameraInertial> CameraInertial;
    bool CameraFlyHardLockInteraction = false;
    engine::Vec3 CameraBeginDragPosition;
    engine::Ref<engine::Collider> BackPlaneCollider;
    InputHandler mInput;
    std::vector<engine::Vec3> PictureSpots;
    std::vector<engine::Ref<GalleryPictureScript>> Pictures;
    std::vector<engine::Ref<engine::Collider>> PictureColliders;
    bool ForceUpdateTitles = false;
    bool Touched = false;
    bool Drag = false;
    std::vector<engine::Vec3> TouchQueue;
    float TouchQueueProgress = 0.0f;
    engine::Ref<::GalleryUI> GalleryUI;
    std::string InitCollectionId;

    // The zoom's target for the child camera (rig space).
    static inline const engine::Vec3 ZOOM_POSITION{0.0f, 3.0f, 17.25f};

  private:
    void buildWalls();
    void buildPictures();
    void placeCamera();
    void processState(InputHandler::InputState state, InputHandler::InputState lastState);
    void touchDown();
    void touchMove();
    void touchUp();
    GalleryPictureScript* picture(int index) const;
    void releaseFlightHolds();

    engine::Task flightSequence(int toSpot, float addSpeed, bool callDoAppear, bool hardLock);
    engine::Task zoomSequence(bool zoomOut);
    engine::Task captionSequence();

    bool mZoomed = false;
    // The rig's x at touch-down: touch samples are taken relative to it.
    float mTouchRigX = 0.0f;
    engine::SequenceHandle mFlight;
    engine::SequenceHandle mZoom;
    engine::SequenceHandle mCaption;
    // What the running flight holds: its lock, and the picture it hid to reveal on landing.
    bool mFlightLocked = false;
    int mFlightReveal = -1;
    const Config::CollectionDesc* mCollection = nullptr;
};
