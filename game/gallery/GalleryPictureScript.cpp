// One picture on the gallery wall: its look, its size on the wall and its appear sequence.
#include "game/gallery/GalleryPictureScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Game.h"
#include "game/core/PicturePackages.h"
#include "game/core/SoundManager.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Child names count from 1 with two digits while the code counts from 0, so index 0 is
// gallery_frame_01.
std::string frameName(int index) {
    char text[32];
    std::snprintf(text, sizeof(text), "gallery_frame_%02d", index + 1);
    return text;
}

void setActive(const engine::Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get())
        o->setActive(active);
}

// The width of a frame sprite's border in scene units.
float frameBorder(const engine::SpriteRenderer& frame) {
    // Only the border's x is read, so the frame is taken to be equally thick on all sides: 40
    // pixels at 100 pixels per unit give 0.4. Without a sprite or a positive scale the border is
    // 0, which also avoids a division by zero.
    const engine::Sprite* sprite = frame.sprite().get();
    if (!sprite || sprite->pixelsPerUnit() <= 0.0f)
        return 0.0f;
    return sprite->border().x / sprite->pixelsPerUnit();
}

} // namespace

// With the shop on, frame numbers start at 1 and 0 means no frame, so frame 1 maps to index 0.
// With the shop off the number is the index itself. Anything outside the range gives -1, which
// matches no frame object.
int GalleryPictureScript::frameIndexFor(int frame, bool shopEnabled) {
    const int index = shopEnabled ? frame - 1 : frame;
    return index >= 0 && index < FRAME_COUNT ? index : -1;
}

void GalleryPictureScript::onCreate() {
    initialize();
}

// Children that the template lacks leave empty references, which the later code checks before use.
// A description may have been set before this ran; it is applied at the end, once all references
// are there, without silhouette or appear.
void GalleryPictureScript::initialize() {
    GameObject& self = gameObject();
    auto child = [&self](std::string_view path) {
        return engine::Ref<GameObject>(self.find(path));
    };
    mFramesObject = child("frames_object");
    mAuthorSpot = child("author_spot");
    mTitleSpot = child("title_spot");
    mInfoSpot = child("info_spot");
    mLock = child("lock");
    mSecretFogging = child("secret_fogging");
    mPaintingObject = child("gallery_picture");
    if (GameObject* painting = mPaintingObject.get())
        mGalleryPicture = painting->getComponent<engine::MeshRenderer>();
    if (GameObject* frames = mFramesObject.get())
        for (int i = 0; i < FRAME_COUNT; ++i)
            mFrameObjects[static_cast<size_t>(i)] = frames->find(frameName(i));
    mSilhouette = child("silhouette");
    mSilhouetteBoss = child("silhouette_boss");
    mSilhouetteDoor = child("silhouette_door");
    mCurtainObject = child("curtain");
    if (GameObject* curtain = mCurtainObject.get()) {
        mCurtainClosed = curtain->find("closed");
        mCurtainOpened = curtain->find("opened");
    }
    mShadow = child("shadow");
    mLight = child("wall_light");
    mLamp = child("lamp");
    mCollider = self.getComponent<engine::BoxCollider>();

    setActive(mCurtainObject, false);
    setActive(mSecretFogging, false);
    mInitialized = true;
    if (mPictureDesc)
        apply(false, false, false);
}

// Before initialize has run, the description is only stored, because apply needs the child
// references. Just the pointer is kept, so the description has to outlive its use here.
void GalleryPictureScript::setPictureDesc(const Config::PictureDesc* pictureDesc, bool isSilhouette,
                                          bool playAppear, bool frameOnly) {
    mPictureDesc = pictureDesc;
    if (mInitialized)
        apply(isSilhouette, playAppear, frameOnly);
}

GameObject* GalleryPictureScript::frameObject(int index) const {
    if (index < 0 || index >= FRAME_COUNT)
        return nullptr;
    return mFrameObjects[static_cast<size_t>(index)].get();
}

bool GalleryPictureScript::PaintingShown() const {
    const GameObject* painting = mPaintingObject.get();
    return painting && painting->activeSelf();
}

// Asks each frame for its own active flag, not the one inherited from its parents, so the answer
// holds even while the whole picture is hidden.
int GalleryPictureScript::ShownFrame() const {
    for (int i = 0; i < FRAME_COUNT; ++i)
        if (const GameObject* f = frameObject(i); f && f->activeSelf())
            return i;
    return -1;
}

// Brings the picture in line with the user's progress. The order matters: the frame is chosen
// before layout, which measures the frame that is shown, and the painting is activated before
// doAppear, which refuses to run without it.
void GalleryPictureScript::apply(bool isSilhouette, bool playAppear, bool frameOnly) {
    const Config::PictureDesc* desc = mPictureDesc;
    if (!desc)
        return;
    User::Museum& museum = Game::User().CurrentMuseum();
    const bool own = desc->CollectionId() == museum.getCurrentCollectionId();
    // A picture from another collection counts as frame 0 whatever its real progress, which sends
    // it to the door branch below.
    const int frame = own ? museum.getFrame(desc->CollectionId(), desc->IndexInCollection()) : 0;
    const User::FoggedState fog = museum.getFogged(desc->CollectionId(), desc->IndexInCollection());
    const bool shop = Game::Config() && Game::Config()->ShopEnabled();

    const int shown = frameIndexFor(frame, shop);
    for (int i = 0; i < FRAME_COUNT; ++i)
        if (GameObject* f = frameObject(i))
            f->setActive(i == shown);

    // The size used for silhouettes and doors, the same as fittedSize gives for a painting of
    // unknown size.
    Vec2 size(7.0f, MAX_HEIGHT);
    if (frame == 0 || isSilhouette) {
        setActive(mPaintingObject, false);
        // At most one of the three is shown: the door for another collection, otherwise the boss
        // or the ordinary silhouette. The lamp is lit only for the collection's own pictures.
        setActive(mSilhouette, own && !desc->IsBoss());
        setActive(mSilhouetteBoss, own && desc->IsBoss());
        setActive(mSilhouetteDoor, !own);
        setActive(mLock, false);
        setActive(mLamp, own);
    } else {
        setActive(mPaintingObject, true);
        size = showPainting(*desc);
        setActive(mSilhouette, false);
        setActive(mSilhouetteBoss, false);
        setActive(mSilhouetteDoor, false);
        setActive(mLock, false);
        setActive(mLamp, true);
    }
    layout(size);

    if (frame != 0 && !isSilhouette && playAppear)
        doAppear(frameOnly);

    if (own && desc->IsBoss() && fog == User::FoggedState::Unfogged && frame != 0) {
        if (GameObject* effect = engine::instantiate("particles/prefabs/Particles_boss")) {
            // Between the wall and the painting: its rays turn round the frame, never over
            // the picture (the painting is the strongest thing on screen).
            effect->transform().setPosition(transform().position() +
                                            Vec3(0.0f, 0.0f, BOSS_EFFECT_Z));
            effect->transform().setParent(&transform(), true);
            ++mBossEffects;
        }
    }
}

// Keeps the aspect ratio and fills the height unless that would be too wide. A 1000 by 500 picture
// has aspect 2: it becomes twice MAX_HEIGHT wide if that fits, otherwise MAX_WIDTH wide and half
// of that high. Zero or negative sizes mean unknown and get the default.
Vec2 GalleryPictureScript::fittedSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return Vec2(7.0f, MAX_HEIGHT);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return aspect * MAX_HEIGHT <= MAX_WIDTH ? Vec2(aspect * MAX_HEIGHT, MAX_HEIGHT)
                                            : Vec2(MAX_WIDTH, MAX_WIDTH / aspect);
}

// Returns the size to lay out now, which may be provisional until the picture lands. The old
// waiting flag is saved first, as it tells requestPainting that the placeholder is on the wall and
// can stay there during decoding.
Vec2 GalleryPictureScript::showPainting(const Config::PictureDesc& desc) {
    const bool lookShown = mWaitingForPainting;
    mWaitingForPainting = false;
    engine::MeshRenderer* painting = mGalleryPicture.get();
    if (!painting)
        return fittedSize(0, 0);
    // Undoes the shade that the loading look left on the material, which would otherwise darken
    // the real painting.
    painting->material().setColor(engine::Color::white());
    if (PicturePackages::onItsWay(desc)) {
        PicturePackages::request(desc);
        mWaitingForPainting = true;
        // The package has to come first, so no decode is pending, and the placeholder is about to
        // replace the texture, so no path may claim to be shown. The arrival counter is noted so
        // that update checks again only after something new has come in.
        mWaitingFor.clear();
        mTexturePath.clear();
        mSeenArrivals = engine::Resources::arrivals();
        painting->setEnabled(true);
        painting->material().setMainTexture(LevelBuilder::placeholderTexture());
        return fittedSize(0, 0);
    }
    return requestPainting(desc.Path(), lookShown);
}

// Either the picture is in place on return, or mWaitingFor still holds its path and update carries
// on. The size comes from the texture, from the loader if it already knows the dimensions, or else
// is the default.
Vec2 GalleryPictureScript::requestPainting(const std::string& path, bool keepLook) {
    engine::MeshRenderer* painting = mGalleryPicture.get();
    if (!painting)
        return fittedSize(0, 0);
    // Shown again (an appear, a reveal): the texture it has is the one.
    if (mTexturePath == path && mWaitingFor.empty())
        if (const auto& texture = painting->material().mainTexture())
            return fittedSize(texture->width(), texture->height());
    mTexturePath.clear();
    mWaitingFor = path;
    mFramesWithoutRoom = 0;
    // This may already take the picture and empty mWaitingFor, which is why it is tested again
    // right after.
    askForPainting();
    if (!mWaitingFor.empty()) {
        // Decoding elsewhere: the frame hangs at the painting's size, empty for the frame or
        // two until the picture lands in update (the loading look, if it showed, stays).
        if (!keepLook)
            painting->setEnabled(false);
        int width = 0, height = 0;
        if (TextureLoader::prefetchedSize(path, width, height))
            return fittedSize(width, height);
        return fittedSize(0, 0);
    }
    const auto& texture = painting->material().mainTexture();
    // The path is compared because a failed load leaves the previous texture on the material, and
    // its size would be wrong for this picture.
    return texture && mTexturePath == path ? fittedSize(texture->width(), texture->height())
                                           : fittedSize(0, 0);
}

// One step of the wait, run at the request and then once per update. A decode that is under way
// but not ready just leaves things as they are until the next call.
void GalleryPictureScript::askForPainting() {
    const std::string path = mWaitingFor;
    // A gallery asks for many: it waits for room rather than drop its own earlier asks.
    const bool room = TextureLoader::prefetchedCount() < TextureLoader::MAX_PREFETCHED;
    if (!TextureLoader::isPrefetched(path) && room) {
        TextureLoader::prefetch(path, true);
        // Nothing held: no file to decode, which the take logs.
        if (!TextureLoader::isPrefetched(path)) {
            takePainting();
            return;
        }
    }
    if (TextureLoader::isReady(path)) {
        // Frames are counted only while the picture has no place in the loader; once the count
        // passes ROOM_WAIT_FRAMES the picture is taken directly.
        takePainting();
    } else if (!TextureLoader::isPrefetched(path) && ++mFramesWithoutRoom > ROOM_WAIT_FRAMES) {
        // The loader's room stays taken by others: decode here rather than wait on.
        takePainting();
    }
}

// Ends the wait whatever the outcome, so a picture that can't be loaded isn't asked for again
// every frame. mTexturePath is set only on success and so tells the callers whether the picture
// really landed.
void GalleryPictureScript::takePainting() {
    const std::string path = std::move(mWaitingFor);
    // A moved-from string has no guaranteed content, and an empty mWaitingFor is what marks the
    // wait as over.
    mWaitingFor.clear();
    engine::MeshRenderer* painting = mGalleryPicture.get();
    if (!painting)
        return;
    // requestPainting may have switched the renderer off while the picture was decoding.
    painting->setEnabled(true);
    auto texture = TextureLoader::GetTextureFromGfx(path);
    if (!texture)
        return;
    // Shown at a third of its size and gliding: mipmaps keep it from shimmering.
    texture->setFilter(engine::Texture::Filter::Trilinear);
    painting->material().setMainTexture(texture);
    mTexturePath = path;
}

void GalleryPictureScript::onDestroy() {
    // Asked for and never shown: its decode would hold a place in the loader for nobody.
    if (!mWaitingFor.empty())
        TextureLoader::forget(mWaitingFor);
}

// Handles two waits in turn: first for the package that holds the picture, then for its decoding.
// When the package arrives, showPainting starts the second wait and the code below continues it in
// the same frame.
void GalleryPictureScript::update(float dt) {
    if (mWaitingForPainting) {
        // The loading look: the placeholder breathes between paper and a darker shade.
        mWaitingTime += std::max(dt, 0.0f);
        if (engine::MeshRenderer* painting = mGalleryPicture.get()) {
            // Swings between 0.6 and 1.0, one breath taking about 2.1 seconds.
            const float shade = 0.8f + 0.2f * std::cos(mWaitingTime * 3.0f);
            painting->material().setColor({shade, shade, shade, 1.0f});
        }
        if (!mPictureDesc || mSeenArrivals == engine::Resources::arrivals())
            return;
        // Noted before the check, so an arrival that belongs to some other package is looked at
        // once and not on each frame.
        mSeenArrivals = engine::Resources::arrivals();
        if (PicturePackages::onItsWay(*mPictureDesc))
            return;
        engine::Log::info("gallery: " + mPictureDesc->Path() + " arrived");
        layout(showPainting(*mPictureDesc));
    }
    if (mWaitingFor.empty())
        return;
    askForPainting();
    if (mWaitingFor.empty() && !mTexturePath.empty())
        if (engine::MeshRenderer* painting = mGalleryPicture.get())
            if (const auto& texture = painting->material().mainTexture()) {
                // The frame was hung at a provisional size. Only a different real size calls for a
                // new mesh and layout; a failed load leaves mTexturePath empty and never gets
                // here.
                const Vec2 size = fittedSize(texture->width(), texture->height());
                if (size.x != mPaintingSize.x || size.y != mPaintingSize.y)
                    layout(size);
            }
}

// Everything around the painting follows from its size. With a visible border of 0.4, a 6 by 4
// painting gives an outer size of 6.8 by 4.8, a shadow of 8.2 by 6.2, a lamp at y 2.85 and the
// info spot at y -3.3. Without a shown frame the outer size is the painting's own.
void GalleryPictureScript::layout(Vec2 painting) {
    mPaintingSize = painting;
    if (engine::MeshRenderer* renderer = mGalleryPicture.get())
        renderer->setMesh(engine::Mesh::quad(painting.x, painting.y));
    Vec2 outer = painting;
    if (GameObject* f = frameObject(ShownFrame()))
        if (auto* sprite = f->getComponent<engine::SpriteRenderer>()) {
            if (const engine::Sprite* frameSprite = sprite->sprite().get();
                frameSprite && frameSprite->texture())
                frameSprite->texture()->setFilter(engine::Texture::Filter::Trilinear);
            // The frame covers the painting's edge by the FRAME_OVERLAP share of its border, so
            // only the rest adds to the outer size, once on each side.
            const float border = frameBorder(*sprite) * (1.0f - FRAME_OVERLAP);
            outer = painting + Vec2(2.0f * border, 2.0f * border);
            sprite->setSize(outer);
        }
    if (GameObject* shadow = mShadow.get())
        if (auto* sprite = shadow->getComponent<engine::SpriteRenderer>())
            sprite->setSize(outer + Vec2(1.4f, 1.4f));
    if (GameObject* lamp = mLamp.get()) {
        Vec3 p = lamp->transform().localPosition();
        p.y = outer.y / 2.0f + 0.45f;
        lamp->transform().setLocalPosition(p);
    }
    if (GameObject* info = mInfoSpot.get()) {
        Vec3 p = info->transform().localPosition();
        p.y = -outer.y / 2.0f - 0.9f;
        info->transform().setLocalPosition(p);
    }
    // The collider takes in the frame as well as the painting, with a fixed depth.
    if (engine::BoxCollider* collider = mCollider.get())
        collider->setSize(Vec3(outer.x, outer.y, 0.5f));
}

// Exactly one of the two states is active while the curtain is up; initialize starts with the
// whole curtain hidden.
void GalleryPictureScript::showCurtain(bool opened) {
    setActive(mCurtainObject, true);
    setActive(mCurtainClosed, !opened);
    setActive(mCurtainOpened, opened);
}

// A running sequence is stopped first, so two never drive the title and the animator at once.
void GalleryPictureScript::doAppear(bool frameOnly) {
    if (mAppear.running())
        stopSequence(mAppear);
    // Nothing to show: the sequence ends at once and the picture does not count as animating.
    if (!mPictureDesc || !PaintingShown() || !gameObject().activeInHierarchy()) {
        mAppear = {};
        // A sequence stopped halfway may have left the title hidden, and no new one will follow to
        // show it.
        mTitleVisible = true;
        return;
    }
    mAppear = startSequence(appearSequence(frameOnly));
}

// The title is hidden from the start until the burst, so it doesn't show over a picture that is
// still moving in. With frameOnly the shown frame is animated instead of the painting, and a
// missing target or animator skips just the animation, not the sound, burst or timing.
engine::Task GalleryPictureScript::appearSequence(bool frameOnly) {
    engine::Log::info("gallery: " + mPictureDesc->Path() +
                      (frameOnly ? " gets its frame" : " appears"));
    SoundManager::GetInstance().Play(SoundManager::Effect::GalleryPaintingShow);
    mTitleVisible = false;
    const std::string trigger = "appear" + std::to_string(engine::Random::shared().range(1, 5));
    GameObject* target = frameOnly ? frameObject(ShownFrame()) : mPaintingObject.get();
    if (target)
        if (auto* animator = target->getComponent<engine::Animator>())
            animator->setTrigger(trigger);
    co_await engine::wait(APPEAR_WAIT);

    // Read after the wait, and checked again, because setPictureDesc may have changed the
    // description in the meantime.
    const bool boss = mPictureDesc && mPictureDesc->IsBoss();
    const char* burst = frameOnly ? "particles/prefabs/Particles_frames"
                                  : (boss ? "particles/prefabs/Particles_paintings_boss"
                                          : "particles/prefabs/Particles_paintings");
    // The burst outlives the sequence: it goes by its own timer.
    if (GameObject* effect = engine::instantiate(burst)) {
        // Placed at the picture's position but not attached to it, so it doesn't follow the
        // picture afterwards.
        effect->transform().setPosition(transform().position());
        GameObject::destroy(effect, BURST_LIFE);
    }
    mTitleVisible = true;
    // The title is back already, but the sequence still counts as running until this tail is over.
    co_await engine::wait(APPEAR_TAIL);
}
