// One picture on the gallery wall. It shows one of four looks, chosen from the player's
// progress: the restored painting in its frame, the silhouette of the next picture to play (a
// boss silhouette for a boss picture), a door for a picture of another collection, or a curtain
// over a picture of the secret museum. It plays the appear sequence of a freshly restored
// picture and offers the spots the floating caption is anchored to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Config.h"

#include <array>
#include <string>

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
} // namespace engine

class GalleryPictureScript : public engine::Component {
  public:
    static constexpr int FRAME_COUNT = Config::PICTURE_FRAMES;
    // The painting is fitted into this box (scene units), keeping its proportions.
    static constexpr float MAX_WIDTH = 8.5f;
    static constexpr float MAX_HEIGHT = 10.0f;
    // Part of a frame's border that lies over the painting (the rebate and the sight edge's
    // shadow), so no wall shows between canvas and moulding.
    static constexpr float FRAME_OVERLAP = 0.12f;
    static constexpr float APPEAR_WAIT = 0.75f;
    static constexpr float APPEAR_TAIL = 1.0f;
    static constexpr float BURST_LIFE = 2.0f;
    // The boss effect's depth from the picture's spot: just in front of the wall.
    static constexpr float BOSS_EFFECT_Z = 0.012f;
    // Frames a painting waits for room in the picture loader before it is decoded on the spot.
    static constexpr int ROOM_WAIT_FRAMES = 30;

    const char* typeName() const override { return "GalleryPictureScript"; }
    void onCreate() override;
    // The loading look while the painting's file is on its way; picks the painting up once
    // its decode has landed.
    void update(float dt) override;
    void onDestroy() override;

    void setPictureDesc(const Config::PictureDesc* pictureDesc, bool isSilhouette, bool playAppear,
                        bool frameOnly);
    const Config::PictureDesc* PictureDesc() const { return mPictureDesc; }
    void doAppear(bool frameOnly);
    void showCurtain(bool opened);

    bool Animated() const { return mAppear.running(); }
    bool TitleVisible() const { return mTitleVisible; }
    bool PaintingShown() const;
    // The painting's image is still on its way (the browser game's collection packages): the
    // picture shows the placeholder, breathing, until it arrives; or it is being decoded.
    bool WaitingForPainting() const { return mWaitingForPainting || !mWaitingFor.empty(); }
    engine::MeshRenderer* GalleryPicture() const { return mGalleryPicture.get(); }
    // Which frame object shows, or -1.
    int ShownFrame() const;
    engine::GameObject* FramesObject() const { return mFramesObject.get(); }
    engine::GameObject* AuthorSpot() const { return mAuthorSpot.get(); }
    engine::GameObject* TitleSpot() const { return mTitleSpot.get(); }
    engine::GameObject* InfoSpot() const { return mInfoSpot.get(); }
    engine::GameObject* Silhouette() const { return mSilhouette.get(); }
    engine::GameObject* SilhouetteBoss() const { return mSilhouetteBoss.get(); }
    engine::GameObject* SilhouetteDoor() const { return mSilhouetteDoor.get(); }
    engine::GameObject* CurtainObject() const { return mCurtainObject.get(); }
    engine::GameObject* CurtainClosed() const { return mCurtainClosed.get(); }
    engine::GameObject* CurtainOpened() const { return mCurtainOpened.get(); }
    engine::GameObject* Lock() const { return mLock.get(); }
    engine::GameObject* SecretFogging() const { return mSecretFogging.get(); }
    engine::GameObject* frameObject(int index) const;
    // The painting's size on the wall (the fitted box of its image, or the silhouettes' size).
    engine::Vec2 PaintingSize() const { return mPaintingSize; }
    // Boss effects made by this picture so far.
    int BossEffects() const { return mBossEffects; }

    // Which frame object a frame value shows: -1 for none.
    static int frameIndexFor(int frame, bool shopEnabled);

  private:
    void initialize();
    void apply(bool isSilhouette, bool playAppear, bool frameOnly);
    void layout(engine::Vec2 painting);
    // The painting's box for an image of this size (the silhouettes' box for none).
    static engine::Vec2 fittedSize(int width, int height);
    // Puts the painting's image on the picture: the loading look while its file is on its
    // way, else asks the loader for it, decoded off the main thread. Answers the painting's
    // size on the wall (known from the image's header before the decode lands).
    engine::Vec2 showPainting(const Config::PictureDesc& desc);
    // Until the decode lands the painting's renderer is off, unless it shows the loading look.
    engine::Vec2 requestPainting(const std::string& path, bool keepLook);
    void askForPainting();
    void takePainting();
    engine::Task appearSequence(bool frameOnly);

    bool mInitialized = false;
    std::string mWaitingFor;  // the painting asked for and not yet taken
    std::string mTexturePath; // the painting the material shows
    int mFramesWithoutRoom = 0;
    const Config::PictureDesc* mPictureDesc = nullptr;
    engine::Ref<engine::GameObject> mFramesObject;
    engine::Ref<engine::GameObject> mAuthorSpot;
    engine::Ref<engine::GameObject> mTitleSpot;
    engine::Ref<engine::GameObject> mInfoSpot;
    engine::Ref<engine::GameObject> mLock;
    engine::Ref<engine::GameObject> mSecretFogging;
    engine::Ref<engine::GameObject> mPaintingObject;
    engine::Ref<engine::MeshRenderer> mGalleryPicture;
    std::array<engine::Ref<engine::GameObject>, FRAME_COUNT> mFrameObjects;
    engine::Ref<engine::GameObject> mSilhouette;
    engine::Ref<engine::GameObject> mSilhouetteBoss;
    engine::Ref<engine::GameObject> mSilhouetteDoor;
    engine::Ref<engine::GameObject> mCurtainObject;
    engine::Ref<engine::GameObject> mCurtainClosed;
    engine::Ref<engine::GameObject> mCurtainOpened;
    engine::Ref<engine::GameObject> mShadow;
    engine::Ref<engine::GameObject> mLight;
    engine::Ref<engine::GameObject> mLamp;
    engine::Ref<engine::BoxCollider> mCollider;
    bool mTitleVisible = true;
    bool mWaitingForPainting = false; // its file is on its way
    unsigned mSeenArrivals = 0;
    float mWaitingTime = 0.0f;
    engine::SequenceHandle mAppear;
    engine::Vec2 mPaintingSize{7.0f, 10.0f};
    int mBossEffects = 0;
};
