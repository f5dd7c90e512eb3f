// The museum scene's controller: set-up, walls and spots, hand-back, captions, touches, flights
// and zoom.
#include "game/gallery/GalleryScript.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Packages.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PicturePackages.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/gallery/GalleryCameraInertial.h"
#include "game/gallery/GalleryPictureScript.h"
#include "game/gallery/GalleryUI.h"
#include "game/level/GameScript.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

using engine::GameObject;
using engine::Vec3;
using State = InputHandler::InputState;

namespace {

const engine::StaticState::Registration registration{
    "GalleryScript", engine::StaticState::Stage::Values,
    [] { GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::None; }};

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

User::Museum& currentMuseum() {
    return Game::User().CurrentMuseum();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Decisions

int GalleryScript::collectionProgress(const std::vector<int>& frames) {
    int progress = 0;
    while (progress < static_cast<int>(frames.size()) && frames[static_cast<size_t>(progress)] != 0)
        ++progress;
    return progress;
}

int GalleryScript::spotCount(int progress, int pictureCount, bool allowNext) {
    return progress + ((progress < pictureCount || allowNext) ? 1 : 0);
}

std::vector<int> GalleryScript::wallLayout(int spots, int perWall) {
    FRESCO_ASSERT(perWall > 0, "a wall carries at least one spot");
    const int walls = (std::max(spots, 0) + perWall - 1) / perWall + 2;
    std::vector<int> layout(static_cast<size_t>(walls), 0);
    int left = std::max(spots, 0);
    for (int k = 1; k + 1 < walls; ++k) {
        layout[static_cast<size_t>(k)] = std::min(left, perWall);
        left -= layout[static_cast<size_t>(k)];
    }
    return layout;
}

GalleryScript::HandBack GalleryScript::planHandBack(int selected, int spots, int progress,
                                                    bool fogged, LevelFinishMode mode,
                                                    bool focusShop) {
    HandBack plan;
    if (selected < 0 || spots <= 0)
        return plan;
    plan.place = true;
    plan.index = std::min(selected, spots - 1);
    bool appearAfterFlight = false;
    if (!fogged) {
        plan.moveOn = mode == LevelFinishMode::Replay;
        if (progress > 0 && mode == LevelFinishMode::Progress && (plan.index >= 1 || !focusShop)) {
            if (focusShop)
                plan.index -= 1;
            appearAfterFlight = true;
            plan.moveOn = true;
        }
    }
    if (mode == LevelFinishMode::None)
        return plan;
    if (plan.moveOn) {
        if (!focusShop)
            plan.appearNow = true;
        else
            plan.appearAfterFlight = appearAfterFlight;
    } else {
        plan.appearInPlace = true;
    }
    return plan;
}

void GalleryScript::correctCurrentCollection() {
    const Config::MuseumDesc* museumDesc = Game::CurrentMuseumDesc();
    if (!museumDesc)
        return;
    User::Museum& museum = currentMuseum();
    const std::string current = museum.getCurrentCollectionId();
    if (current.empty() || museum.getFrameCount(current) != 0)
        return;
    for (const auto& collection : museumDesc->Collections()) {
        const std::string& id = collection->CollectionId();
        const int progress = museum.getProgress(id);
        if (progress > 0 && progress < collection->PictureCount()) {
            museum.setCurrentCollectionId(id);
            return;
        }
    }
    std::string id = current;
    while (!id.empty() && museum.getFrameCount(id) == 0)
        id = museum.getPrevCollectionId(id);
    if (!id.empty() && id != current)
        museum.setCurrentCollectionId(id);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void GalleryScript::onCreate() {
    Game::checkInit();
    correctCurrentCollection();
    mCollection = Game::CurrentCollectionDesc();
    // A collection without a record reads as all curtains closed, which offers no Play: a save
    // that names a collection it has no record of gets the record the game would have made.
    if (mCollection)
        currentMuseum().getOrCreateCollection(mCollection->CollectionId());
    InitCollectionId = mCollection ? mCollection->CollectionId() : "";

    if (GameObject* rig = GameObject::findInScene("camera_object")) {
        CameraObject = rig;
        if (GameObject* cameraObject = rig->find("camera"))
            Camera = cameraObject->getComponent<engine::Camera>();
        GalleryCameraInertial* inertial = rig->getComponent<GalleryCameraInertial>();
        if (!inertial)
            inertial = &rig->addComponent<GalleryCameraInertial>();
        inertial->GalleryScript = this;
        CameraInertial = inertial;
    } else {
        engine::Log::error("gallery: the scene has no camera_object");
    }
    if (GameObject* plane = GameObject::findInScene("backplane"))
        BackPlaneCollider = plane->getComponent<engine::Collider>();

    // The browser game's gallery art, and the current collection's paintings asked for last
    // so they are fetched first (buildPictures asks for the pictures it shows).
    engine::Packages::request(PicturePackages::GALLERY);
    buildWalls();
    buildPictures();
    if (mCollection)
        PicturePackages::requestCollection(mCollection->CollectionId());
    placeCamera();

    GameObject* hud = GameObject::create("galleryui");
    ::GalleryUI& ui = hud->addComponent<::GalleryUI>();
    GalleryUI = &ui;
    ui.setGalleryScript(this);
    ui.showButtons(true, getNearestSpot());

    FinishedLevel = LevelFinishMode::None;
    Game::removeSquare();
}

const Config::CollectionDesc* GalleryScript::Collection() const {
    return mCollection;
}

void GalleryScript::buildWalls() {
    PictureSpots.clear();
    const Config* config = Game::Config();
    if (!mCollection || !config)
        return;
    const int spots =
        spotCount(getCollectionProgress(), mCollection->PictureCount(), mCollection->AllowNext());
    const bool wide = config->ShopEnabled();
    const int perWall = spotsPerWall(wide);
    auto wall = engine::Texture::load("gamegfx/gallery_wall_" + twoDigits(mCollection->Wall()));
    std::shared_ptr<engine::Texture> detail;
    if (mCollection->WallDetail() != 0)
        detail = engine::Texture::load("gamegfx/gallery_wall_tile_" +
                                       twoDigits(mCollection->WallDetail()));
    const std::vector<int> layout = wallLayout(spots, perWall);
    for (size_t k = 0; k < layout.size(); ++k) {
        GameObject* segment = engine::instantiate("game/gallery_wall_pref");
        if (!segment)
            return;
        segment->setName("wall_" + twoDigits(static_cast<int>(k)));
        segment->transform().setLocalPosition(
            segment->transform().localPosition() +
            Vec3(WALL_FIRST + WALL_STEP * static_cast<float>(k), 0.0f, 0.0f));
        if (auto* renderer = segment->getComponent<engine::BaseRenderer>()) {
            if (wall)
                renderer->material().setMainTexture(wall);
            if (detail) {
                renderer->material().setTexture("_DetailTex", detail);
                renderer->material().setTextureScale("_DetailTex", engine::Vec2(10.0f, 10.0f));
            }
        }
        // The sconces hang between the spots of this layout; the other set goes.
        for (int j = 1; j <= 4; ++j) {
            if (GameObject* sconce = segment->find("sconce_" + twoDigits(j)))
                sconce->setActive(!wide);
            if (GameObject* sconce = segment->find("sconce_wide_" + twoDigits(j)))
                sconce->setActive(wide);
        }
        for (int j = 1; j <= layout[k]; ++j) {
            const std::string name = (wide ? "picture_spot_wide_" : "picture_spot_") + twoDigits(j);
            GameObject* spot = segment->find(name);
            if (!spot) {
                engine::Log::error("gallery: the wall has no " + name);
                continue;
            }
            PictureSpots.push_back(spot->transform().position());
        }
    }
}

void GalleryScript::buildPictures() {
    Pictures.clear();
    PictureColliders.clear();
    const Config* config = Game::Config();
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (!mCollection || !config || !museum || museum->PictureArray().empty() ||
        mCollection->Pictures().empty())
        return;
    const std::string path =
        config->ShopEnabled() ? "game/gallery_picture_new_pref" : "game/gallery_picture_pref";
    const auto& all = museum->PictureArray();
    const int first = mCollection->Pictures().front()->IndexInMuseum();
    for (size_t i = 0; i < PictureSpots.size(); ++i) {
        const Config::PictureDesc* desc = all[(i + static_cast<size_t>(first)) % all.size()];
        GameObject* object = engine::instantiate(path);
        GalleryPictureScript* script =
            object ? object->getComponent<GalleryPictureScript>() : nullptr;
        if (!script) {
            engine::Log::error("gallery: " + path + " makes no picture");
            Pictures.emplace_back();
            PictureColliders.emplace_back();
            continue;
        }
        object->setName("picture_" + twoDigits(static_cast<int>(i)));
        object->transform().setPosition(PictureSpots[i]);
        script->setPictureDesc(desc, false, false, false);
        if (mCollection->Fogged()) {
            const User::FoggedState fog =
                currentMuseum().getFogged(desc->CollectionId(), desc->IndexInCollection());
            if (fog == User::FoggedState::Opened)
                script->showCurtain(true);
            else if (fog == User::FoggedState::Closed)
                script->showCurtain(false);
        }
        Pictures.emplace_back(script);
        PictureColliders.emplace_back(object->getComponent<engine::Collider>());
    }
}

void GalleryScript::placeCamera() {
    GameObject* rig = CameraObject.get();
    if (!mCollection || !rig || PictureSpots.empty())
        return;
    const int selected = currentMuseum().getSelected(mCollection->CollectionId());
    const HandBack plan = planHandBack(selected, SpotCount(), getCollectionProgress(),
                                       mCollection->Fogged(), FinishedLevel, Game::FocusShop);
    if (!plan.place)
        return;
    Vec3 position = rig->transform().position();
    position.x = PictureSpots[static_cast<size_t>(plan.index)].x;
    rig->transform().setPosition(position);
    if (FinishedLevel == LevelFinishMode::None)
        return;
    const Config::PictureDesc* current = Game::CurrentPictureDesc();
    if (plan.moveOn) {
        bool appearAfter = false;
        if (plan.appearNow) {
            if (GalleryPictureScript* p = picture(plan.index))
                p->setPictureDesc(current, false, true, false);
        } else if (plan.appearAfterFlight) {
            if (GalleryPictureScript* p = picture(plan.index + 1)) {
                p->setPictureDesc(current, true, false, false);
                p->gameObject().setActive(false);
                appearAfter = true;
            }
        }
        cameraMoveNext(appearAfter);
    } else if (plan.appearInPlace) {
        if (GalleryPictureScript* p = picture(plan.index)) {
            const Config::PictureDesc* d = p->PictureDesc();
            if (d && currentMuseum().getFogged(d->CollectionId(), d->IndexInCollection()) ==
                         User::FoggedState::Unfogged)
                p->doAppear(false);
        }
    }
}

void GalleryScript::start() {
    mCaption = startSequence(captionSequence());
    if (Game::SessionStarted) {
        Game::SessionStarted = false;
        startSequence(Analytics::sessionStartSequence());
    }
    Advertisement::init();
    startSequence(Advertisement::bannerSequence());
}

void GalleryScript::onDestroy() {
    // The flight's lock and hidden picture belong to this visit; nothing to carry over.
    mFlightLocked = false;
    mFlightReveal = -1;
}

GalleryPictureScript* GalleryScript::picture(int index) const {
    if (index < 0 || index >= static_cast<int>(Pictures.size()))
        return nullptr;
    return Pictures[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------
// Queries

int GalleryScript::getCollectionProgress() const {
    if (!mCollection)
        return 0;
    const User::Museum* museum = &Game::User().CurrentMuseum();
    std::vector<int> frames;
    for (int i = 0; i < mCollection->PictureCount(); ++i)
        frames.push_back(museum->getFrame(mCollection->CollectionId(), i));
    return collectionProgress(frames);
}

int GalleryScript::getNearestSpot(float cameraX) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < PictureSpots.size(); ++i) {
        const float d = std::fabs(PictureSpots[i].x - cameraX);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int GalleryScript::getNearestSpot() const {
    const GameObject* rig = CameraObject.get();
    return rig ? getNearestSpot(rig->transform().position().x) : -1;
}

int GalleryScript::getNextUnlockFrameCost() {
    return Game::getNextUnlockFrameCost();
}

bool GalleryScript::HasAnimatedPicture() const {
    for (const auto& p : Pictures)
        if (p && p->Animated())
            return true;
    return false;
}

bool GalleryScript::Interactable() const {
    const ::GalleryUI* ui = GalleryUI.get();
    if (ui && ui->State() != ::GalleryUI::WindowState::None)
        return false;
    if (mFlight.running())
        return false;
    if (const GalleryCameraInertial* inertial = CameraInertial.get();
        inertial && inertial->IsScrolling())
        return false;
    return RvMeterScript::Instance() == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Touches

void GalleryScript::update(float dt) {
    (void)dt;
    mInput.update([this](State state, State lastState) { processState(state, lastState); });
}

void GalleryScript::processState(State state, State lastState) {
    if (mZoomed)
        return;
    const ::GalleryUI* ui = GalleryUI.get();
    const bool windowOpen = ui && ui->State() != ::GalleryUI::WindowState::None;
    if (state != State::None && !Drag && (windowOpen || CameraFlyHardLockInteraction))
        return;
    if (state != lastState) {
        if (state == State::Navigate)
            touchDown();
        else if (lastState == State::Navigate && (state == State::None || state == State::Scroll))
            touchUp();
    } else if (state == State::Navigate) {
        touchMove();
    }
}

void GalleryScript::touchDown() {
    if (mFlight.running()) {
        engine::Log::info("gallery: a touch stops the camera's flight");
        stopFlight();
        Drag = Interactable();
    } else if (GalleryCameraInertial* inertial = CameraInertial.get();
               inertial && inertial->IsScrolling()) {
        inertial->cancelScrolling();
        Drag = Interactable();
    }
    if (Drag) {
        // The touch goes on as a drag from here: the glide's start counts as where it began.
        if (const GameObject* rig = CameraObject.get())
            CameraBeginDragPosition = rig->transform().position();
    }
    if (!Interactable())
        return;
    const engine::Vec2 at = mInput.Position();
    if (const GameObject* rig = CameraObject.get())
        mTouchRigX = rig->transform().position().x;
    TouchQueue.clear();
    TouchQueue.push_back(hitBackPlane(at.x, at.y));
    TouchQueueProgress = 0.0f;
    Touched = true;
}

void GalleryScript::touchMove() {
    if (!Touched)
        return;
    const engine::Vec2 b = mInput.BeginNavigatePosition();
    const engine::Vec2 c = mInput.Position();
    const engine::Vec2 l = mInput.PositionLast();
    const Vec3 begin = hitBackPlane(b.x, b.y);
    const Vec3 current = hitBackPlane(c.x, c.y);
    const Vec3 previous = hitBackPlane(l.x, l.y);

    TouchQueueProgress += engine::Time::deltaTime();
    if (TouchQueueProgress >= 1.0f / static_cast<float>(TOUCH_FPS)) {
        TouchQueueProgress = 0.0f;
        // The wall follows the finger, so the point under the finger hardly changes during a
        // drag: the flick is measured on the finger's path as seen from where the touch began.
        Vec3 sample = current;
        if (const GameObject* rig = CameraObject.get())
            sample.x -= rig->transform().position().x - mTouchRigX;
        TouchQueue.push_back(sample);
        if (static_cast<int>(TouchQueue.size()) > TOUCH_QUEUE_LENGTH)
            TouchQueue.erase(TouchQueue.begin());
    }
    if (!Drag) {
        if (std::fabs(current.x - begin.x) < DRAG_THRESHOLD)
            return;
        engine::Log::info("begin drag");
        Drag = true;
        if (const GameObject* rig = CameraObject.get())
            CameraBeginDragPosition = rig->transform().position();
    }
    // Only the last frame's motion moves the wall, so it does not jump by the threshold.
    if (GalleryCameraInertial* inertial = CameraInertial.get())
        inertial->slide(previous.x - current.x);
}

void GalleryScript::touchUp() {
    if (Interactable() && Touched) {
        if (Drag) {
            if (TouchQueue.size() >= 2) {
                float mean = 0.0f;
                for (const Vec3& p : TouchQueue)
                    mean += p.x;
                mean /= static_cast<float>(TouchQueue.size());
                const float force = -200.0f * (mean - TouchQueue.front().x);
                if (GalleryCameraInertial* inertial = CameraInertial.get())
                    inertial->applyForce(force);
            }
        } else {
            const int n = getNearestSpot();
            const engine::Vec2 at = mInput.Position();
            if (mCollection && n >= 0 && n < mCollection->PictureCount() &&
                hitPicture(at.x, at.y, n))
                handlePictureClick(n);
        }
    }
    Touched = false;
    Drag = false;
    TouchQueue.clear();
    TouchQueueProgress = 0.0f;
}

Vec3 GalleryScript::hitBackPlane(float x, float y) const {
    const engine::Camera* camera = Camera.get();
    const engine::Collider* plane = BackPlaneCollider.get();
    engine::RaycastHit hit;
    if (camera && plane &&
        plane->raycast(camera->screenPointToRay(engine::Vec2(x, y)), 1000.0f, hit))
        return hit.point;
    return Vec3();
}

bool GalleryScript::hitPicture(float x, float y, int pictureIndex) const {
    const engine::Camera* camera = Camera.get();
    if (!camera || pictureIndex < 0 || pictureIndex >= static_cast<int>(PictureColliders.size()))
        return false;
    const engine::Collider* collider = PictureColliders[static_cast<size_t>(pictureIndex)].get();
    engine::RaycastHit hit;
    return collider &&
           collider->raycast(camera->screenPointToRay(engine::Vec2(x, y)), 1000.0f, hit);
}

void GalleryScript::handlePictureClick(int pictureIndex) {
    (void)pictureIndex;
    const Config::PictureDesc* current = Game::CurrentPictureDesc();
    if (!current || InitCollectionId != current->CollectionId())
        return;
    if (engine::EventSystem::isPointerOverGameObject())
        return;
    ::GalleryUI* ui = GalleryUI.get();
    if (!ui)
        return;
    if (const GameObject* selected = engine::EventSystem::currentSelectedGameObject();
        selected && ui->ZoomOutButtonObject() == selected)
        return;
    if (mZoomed)
        return;
    ui->onFrameClick();
}

// ---------------------------------------------------------------------------------------------
// Flights and zoom

void GalleryScript::cameraFly(int toSpot, float addSpeed, bool callDoAppear, bool hardLock) {
    stopFlight();
    mFlight = startSequence(flightSequence(toSpot, addSpeed, callDoAppear, hardLock));
}

void GalleryScript::stopFlight() {
    if (mFlight.running())
        stopSequence(mFlight);
    mFlight = {};
    releaseFlightHolds();
}

void GalleryScript::releaseFlightHolds() {
    // A stopped flight leaves nothing behind: not the touch lock, not a hidden picture.
    if (mFlightLocked) {
        mFlightLocked = false;
        CameraFlyHardLockInteraction = false;
    }
    if (mFlightReveal >= 0) {
        const int reveal = mFlightReveal;
        mFlightReveal = -1;
        if (GalleryPictureScript* p = picture(reveal)) {
            p->gameObject().setActive(true);
            p->setPictureDesc(p->PictureDesc(), false, false, false);
        }
        ForceUpdateTitles = true;
    }
}

void GalleryScript::cameraMoveNext(bool callDoAppear) {
    const GameObject* rig = CameraObject.get();
    const int to = getNearestSpot() + 1;
    if (!rig || to <= 0 || to >= SpotCount())
        return;
    const float d =
        std::fabs(PictureSpots[static_cast<size_t>(to)].x - rig->transform().position().x);
    cameraFly(to, d / 12.0f * 2.0f, callDoAppear, true);
}

void GalleryScript::cameraFlyToNearestSpot(int weight) {
    if (PictureSpots.empty())
        return;
    cameraFly(std::clamp(getNearestSpot() + weight, 0, SpotCount() - 1), 1.0f, false, false);
}

engine::Task GalleryScript::flightSequence(int toSpot, float addSpeed, bool callDoAppear,
                                           bool hardLock) {
    if (hardLock) {
        CameraFlyHardLockInteraction = true;
        mFlightLocked = true;
    }
    if (callDoAppear && toSpot >= 0 && toSpot < SpotCount() && picture(toSpot) &&
        !picture(toSpot)->gameObject().activeSelf())
        mFlightReveal = toSpot;
    co_await engine::waitWhile([this] { return HasAnimatedPicture(); });

    User& user = Game::User();
    const Config::MuseumDesc* museumDesc = Game::CurrentMuseumDesc();
    const Config::PictureDesc* current = Game::CurrentPictureDesc();
    bool currentFramed = false;
    if (current) {
        const User::Museum& museum = user.CurrentMuseum();
        currentFramed =
            museum.getFrame(current->CollectionId(), current->IndexInCollection()) != 0 &&
            museum.getFogged(current->CollectionId(), current->IndexInCollection()) ==
                User::FoggedState::Unfogged;
    }
    // The shop is offered only for a picture the player can frame: restored and not in fog.
    if (hardLock && user.getUnlockedFrameCount() == 0 && user.EnterShopCount() == 0 &&
        user.hasGold(getNextUnlockFrameCost()) && museumDesc && !museumDesc->Secret() &&
        currentFramed) {
        engine::Log::info("gallery: the first frame is affordable; opening the frame shop");
        mFlightLocked = false;
        CameraFlyHardLockInteraction = false;
        engine::SceneManager::loadScene("shop");
        co_return;
    }

    GameObject* rig = CameraObject.get();
    if (!rig || toSpot < 0 || toSpot >= SpotCount()) {
        releaseFlightHolds();
        co_return;
    }
    const Vec3 from = rig->transform().position();
    const Vec3 to(PictureSpots[static_cast<size_t>(toSpot)].x, from.y, from.z);
    const float d = (to - from).length();
    const float speed = 10.0f * addSpeed * (d > 1.0f ? 1.0f / d : 1.0f);
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::nextFrame();
        progress = std::min(1.0f, progress + engine::Time::deltaTime() * speed);
        const float s = (1.0f - std::cos(std::numbers::pi_v<float> * progress)) / 2.0f;
        if (GameObject* r = CameraObject.get())
            r->transform().setPosition(from + (to - from) * s);
    }

    ::GalleryUI* ui = GalleryUI.get();
    if (ui && ui->State() == ::GalleryUI::WindowState::None)
        ui->showButtons(true, toSpot);
    const int pictureCount = mCollection ? mCollection->PictureCount() : 0;
    if (toSpot < pictureCount && mCollection) {
        user.CurrentMuseum().setSelected(mCollection->CollectionId(), toSpot);
        if (callDoAppear) {
            mFlightReveal = -1;
            if (GalleryPictureScript* p = picture(toSpot)) {
                p->gameObject().setActive(true);
                p->setPictureDesc(Game::CurrentPictureDesc(), false, true, false);
            }
            co_await engine::wait(1.0f);
            ForceUpdateTitles = true;
            if (GameScript::GameFinished && ui)
                ui->showCongratulations();
        }
    } else if (toSpot == pictureCount && !callDoAppear && GameScript::GameFinished && ui) {
        ui->showCongratulations();
    }
    if (mFlightLocked) {
        mFlightLocked = false;
        CameraFlyHardLockInteraction = false;
    }
}

void GalleryScript::cameraZoomIn() {
    if (mZoom.running())
        stopSequence(mZoom);
    mZoom = startSequence(zoomSequence(false));
}

void GalleryScript::cameraZoomOut() {
    if (mZoom.running())
        stopSequence(mZoom);
    mZoom = startSequence(zoomSequence(true));
}

engine::Task GalleryScript::zoomSequence(bool zoomOut) {
    const int n = getNearestSpot();
    mZoomed = true;
    GalleryPictureScript* p = picture(n);
    GameObject* frames = p ? p->FramesObject() : nullptr;
    if (zoomOut && frames)
        frames->setActive(true);
    const Vec3 target = zoomOut ? Vec3() : ZOOM_POSITION;
    engine::Camera* camera = Camera.get();
    const Vec3 from = camera ? camera->transform().localPosition() : Vec3();
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::nextFrame();
        progress = std::min(1.0f, progress + 2.0f * engine::Time::deltaTime());
        const float s = std::clamp(
            3.0f * progress * progress - 2.0f * progress * progress * progress, 0.0f, 1.0f);
        if (engine::Camera* c = Camera.get())
            c->transform().setLocalPosition(from + (target - from) * s);
        if (p && p->FramesObject()) {
            const float scale = zoomOut ? 2.0f - progress : 1.0f + progress;
            p->FramesObject()->transform().setLocalScale(Vec3(scale, scale, 1.0f));
        }
    }
    if (!zoomOut) {
        if (::GalleryUI* ui = GalleryUI.get())
            ui->showZoomOut(true);
        if (p && p->FramesObject())
            p->FramesObject()->setActive(false);
    }
    mZoomed = !zoomOut;
}

// ---------------------------------------------------------------------------------------------
// Captions

void GalleryScript::stopCaptionSync() {
    if (mCaption.running())
        stopSequence(mCaption);
}

engine::Task GalleryScript::captionSequence() {
    co_await engine::endOfFrame();
    int lastNearest = -1;
    bool titleVisible = true;
    float alpha = 1.0f;
    bool fadingIn = false;
    for (;;) {
        const int n = getNearestSpot();
        const int pictureCount = mCollection ? mCollection->PictureCount() : 0;
        GalleryPictureScript* p = picture(n);
        if (n != lastNearest || ForceUpdateTitles) {
            std::string author, title, info;
            const bool framed = mCollection && n >= 0 && n < pictureCount &&
                                currentMuseum().getFrame(mCollection->CollectionId(), n) != 0;
            if (!framed) {
                if (n >= pictureCount && mCollection) {
                    const std::string next =
                        currentMuseum().getNextCollectionId(mCollection->CollectionId());
                    if (!next.empty()) {
                        info = Game::Loc().getString("next_collection_is");
                        const std::string name = Game::Loc().getString("coll." + next);
                        if (const size_t at = info.find("{0}"); at != std::string::npos)
                            info.replace(at, 3, name);
                    }
                }
            } else if (p && p->gameObject().activeSelf() && p->PictureDesc()) {
                author = p->PictureDesc()->Author();
                title = p->PictureDesc()->Name();
            }
            if (::GalleryUI* ui = GalleryUI.get()) {
                ui->syncFloatTextValues(author, title, info);
                ui->showButtons(true, n);
            }
            lastNearest = n;
            ForceUpdateTitles = false;
        }
        if (fadingIn) {
            alpha += engine::Time::deltaTime();
            if (alpha >= 1.0f) {
                alpha = 1.0f;
                fadingIn = false;
            }
        }
        if (p && p->TitleVisible() != titleVisible) {
            titleVisible = p->TitleVisible();
            alpha = 0.0f;
            fadingIn = titleVisible;
        }
        const GameObject* rig = CameraObject.get();
        const float cameraX = rig ? rig->transform().position().x : 0.0f;
        if (p) {
            const float d =
                std::max(0.0f, (CAPTION_FADE - std::fabs(cameraX - p->transform().position().x)) /
                                   CAPTION_FADE);
            auto at = [](GameObject* o) { return o ? o->transform().position() : Vec3(); };
            if (::GalleryUI* ui = GalleryUI.get())
                ui->syncFloatTextPosition(at(p->AuthorSpot()), at(p->TitleSpot()),
                                          at(p->InfoSpot()), alpha * d);
        }
        if (::GalleryUI* ui = GalleryUI.get())
            ui->syncPlayNextAlpha(nextAlpha(cameraX));
        co_await engine::nextFrame();
    }
}

float GalleryScript::nextAlpha(float cameraX) const {
    const int spots = SpotCount();
    // With fewer than two spots there is no stretch to fade over: no Next.
    if (!mCollection || !mCollection->AllowNext() || spots < 2)
        return 0.0f;
    const float a = PictureSpots[static_cast<size_t>(spots - 2)].x;
    const float b = PictureSpots[static_cast<size_t>(spots - 1)].x;
    if (cameraX <= a || b <= a)
        return 0.0f;
    return std::clamp((cameraX - a) / (b - a), 0.0f, 1.0f);
}
