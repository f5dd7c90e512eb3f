// The level controller: the scene's objects, the start, the fly-in, the per-frame work, and
// the player's touches turned into counted moves, joined seams and completed boards.
#include "game/level/GameScript.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/PicturePackages.h"
#include "game/core/SoundManager.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/features/giftbox/GiftBoxScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/level/DeveloperKeys.h"
#include "game/level/GameFaderScript.h"
#include "game/level/PictureArrival.h"
#include "game/level/SeamBursts.h"
#include "game/level/SpecialMode.h"
#include "game/level/TileScript.h"
#include "game/level/hud/GameUI.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Runs one level from the scene's objects to the finished picture. onCreate() finds the camera,
// back plane and frames, start() adds the HUD, and onSceneStarted() records the opening and
// launches startCoroutine(), which waits for open windows, triggers the camera and normally starts
// the fly-in, where initLevel() builds the boards. From then on update() turns input states into
// calls on mDrag, and a touch-up counts the move and checks the current board.
// mCurrentTessellation selects the board in play, and mEnding takes over when the last one is
// complete.
constexpr const char* GIFT_BOX_TEMPLATE = "game/giftbox_pref";

using State = InputHandler::InputState;

void playSound(SoundManager::Effect effect) {
    SoundManager::GetInstance().Play(effect);
}

} // namespace

GameScript::GameScript() = default;
GameScript::~GameScript() = default;

::Tessellation* GameScript::Tessellation() const {
    // The result is null until initLevel() has built the boards, and for an index outside the
    // list.
    if (mCurrentTessellation < 0 ||
        mCurrentTessellation >= static_cast<int32_t>(mTessellations.size()))
        return nullptr;
    return mTessellations[static_cast<size_t>(mCurrentTessellation)].get();
}

// The board test is part of the lock on purpose of its callers: handleTouchDown() and
// handleTouchUp() dereference the board without another check once this has returned false.
bool GameScript::TouchLocked() const {
    return mFlyInCoroutine.running() || mEnding.running() || !Tessellation() ||
           RvMeterScript::Instance() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation and start

void GameScript::onCreate() {
    GameFinished = false;
    Game::checkInit();

    if (SpecialMode::Level* special = SpecialMode::Inst().Current()) {
        // FromStatic makes startCoroutine() leave out the tiles' fly-in. It then takes a separate
        // call of startFlyInCoroutine() to clear the flag and let the camera go.
        if (special->CameraUserStart())
            FromStatic = true;
        // Zero means no limit: the count of moves left is not touched here, and handleTouchMove()
        // does not check it.
        if (special->MoveRestriction() > 0)
            special->setMovesLeft(special->MoveRestriction());
    }

    mCameraObject = GameObject::findInScene("camera_object");
    if (mCameraObject)
        if (GameObject* camera = mCameraObject->find("camera")) {
            mCamera = camera->getComponent<engine::Camera>();
            if (GameObject* fader = camera->find("fader"))
                mGameFader = fader->getComponent<GameFaderScript>();
        }
    if (GameObject* backPlane = GameObject::findInScene("backplane"))
        mBackPlaneCollider = backPlane->getComponent<engine::Collider>();
    mLocationObject = GameObject::findInScene("location");
    LevelBuilder::placeBackPlane(mLocationObject.get(), mBackPlaneCollider.get());

    // Read after placeBackPlane() has run, so the origin includes any shift made there.
    if (engine::Collider* plane = mBackPlaneCollider.get())
        mOrigin = plane->transform().position();

    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool boss = picture && picture->IsBoss();
    if (engine::Collider* plane = mBackPlaneCollider.get()) {
        GameObject* normalFrame = plane->gameObject().find("final_frame");
        GameObject* bossFrame = plane->gameObject().find("final_frame_boss");
        // Both frames are hidden below, and only the one that fits the picture is remembered.
        mFinalFrame = boss ? bossFrame : normalFrame;
        if (normalFrame)
            normalFrame->setActive(false);
        if (bossFrame)
            bossFrame->setActive(false);
    }
    // A promo hand of the last level may have hidden it.
    engine::Platform::setCursorVisible(true);
    if (GameObject* square = GameObject::findInScene("plinkora_square_rect"))
        mPlinkoraSquareRect = square->rectTransform();
    // A square shown over the last reward would cover this level's tiles and take their touches.
    Game::removeSquare();

    // Back from the background (an ad, another app): the square would hang over the level.
    mFocusRegained = engine::Engine::onFocusRegained.subscribe([] { Game::removeSquare(); });
}

void GameScript::start() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (!picture)
        engine::Log::error("level: no picture to play; the level stays empty");

    // The HUD has to exist before onSceneStarted(), which may open a window on it;
    // startCoroutine() then waits until that window is closed.
    GameObject* hud = GameObject::create("gameui");
    ::GameUI& ui = hud->addComponent<::GameUI>();
    mGameUI = &ui;
    ui.setGameScript(this);
    ui.setLevel(picture ? picture->IndexInMuseum() : 0);
    mEvents.ProgressChanged.raise(0.0f);
    mEvents.BossStepsSet.raise(1);

    onSceneStarted();
}

void GameScript::onSceneStarted() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const Config::MuseumDesc* museumDesc = Game::CurrentMuseumDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    User::Museum& museum = Game::User().CurrentMuseum();

    if (picture && collection &&
        !museum.isLevelStarted(collection->CollectionId(), picture->IndexInCollection())) {
        // The flag is set on the first opening and saved at the end of the block, so a picture
        // opened again shows no announcement and reports no unlocked collection.
        museum.setLevelStarted(collection->CollectionId(), picture->IndexInCollection(), true);
        const int position =
            museumDesc ? museumDesc->indexOfCollection(collection->CollectionId()) : 0;
        // Only the first picture of a later collection announces it. Picture 0 of the collection
        // at position 2 does; picture 0 at position 0 does not, since nothing was unlocked to
        // reach it.
        if (picture->IndexInCollection() == 0 && position > 0) {
            if (::GameUI* ui = GameUI())
                ui->showNewCollection();
            Game::EventCollectionUnlocked.raise();
            // Analytics counts collections by their configured number, not by list position.
            Analytics::collectionUnlocked(Analytics::museumId(), collection->CollectionIndex(),
                                          Game::InterstitialCount, Game::RewardedCount);
        }
        // The window state is tested so that a boss picture which also opens a collection leaves
        // the window already showing in place.
        if (::GameUI* ui = GameUI())
            if (ui->State() == ::GameUI::WindowState::None && picture->IsBoss())
                ui->showHardLevel();
        Game::save();
    }

    if (picture && collection) {
        const bool secret = museumDesc && museumDesc->Secret();
        // Progress is the furthest picture and the selection the one being played, so a difference
        // means a replay: selection 3 with progress 5, for example.
        const bool replay = museum.getSelected(collection->CollectionId()) !=
                            museum.getProgress(collection->CollectionId());
        // The first picture of a world is left out of this report, unless it is replayed or
        // belongs to a secret museum.
        if (replay || secret || picture->IndexInWorld() != 0)
            Analytics::levelOpened(Analytics::museumId(), collection->CollectionId(),
                                   Analytics::levelId(), replay ? true : secret);
    }

    // Both counters start over with every level. countMove() relies on the zero: it takes a count
    // of 0 as the sign that the level's start is still to be reported.
    Game::CurrentLevelTime = 0.0f;
    Game::CurrentLevelMoves = 0;
    startSequence(startCoroutine());

    LevelAds::readInterTimers();

    if (Game::SessionStarted) {
        // Cleared before the sequence starts, so the next level does not start the session report
        // again.
        Game::SessionStarted = false;
        startSequence(Analytics::sessionStartSequence());
    }

    mAds.start();
}

void GameScript::onDestroy() {
    mFocusRegained = {};
    // The boards hold raw pointers to tiles that go with the scene; drop them first.
    mTessellations.clear();
}

engine::Task GameScript::startCoroutine() {
    // The condition below is polled over many frames, so it holds a Ref that it can test rather
    // than a bare pointer to the level.
    engine::Ref<GameScript> self(this);
    // Awaiters with captures are named locals: g++ 12 destroys a temporary inside a co_await
    // expression twice, which released the handle's count under the level's feet.
    auto windowClosed = engine::waitWhile([self] {
        const ::GameUI* ui = self ? self->GameUI() : nullptr;
        return ui && ui->State() != ::GameUI::WindowState::None;
    });
    co_await windowClosed;

    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool boss = picture && picture->IsBoss();
    engine::Camera* camera = Camera();
    const bool perspective = camera && !camera->orthographic();
    // An orthographic camera gets none of the camera triggers and no fade from here; it only has
    // its zoom updated and the tiles flown in.
    if (perspective) {
        if (GameObject* location = mLocationObject.get()) {
            mBackgroundObject = location->find("background");
            if (GameObject* easel = location->find("easel"))
                if (auto* renderer = easel->getComponent<engine::BaseRenderer>())
                    renderer->setSortingOrder(1);
        }
        if (Game::Cheats)
            enableChromaKey(Game::ChromaKey);
        const SpecialMode::Level* special = SpecialMode::Inst().Current();
        // This case comes before the boss case, so a special level without a camera fly-in starts
        // in place even on a boss picture, with no delayed zoom to the first board.
        if (special && !special->CameraFlyIn()) {
            triggerCamera("in_instant");
        } else if (boss) {
            triggerCamera("camfly_boss");
            // The delayed zoom is a sequence of its own, so the tiles' fly-in below starts without
            // waiting for it.
            startSequence(bossZoomCoroutine());
            mEvents.BossStepsSet.raise(BOSS_BOARDS);
        } else {
            const bool first = engine::Random::shared().below(100) < 50;
            if (FromStatic)
                triggerCamera(first ? "camfly1_stop" : "camfly2_stop");
            else
                triggerCamera(first ? "camfly1" : "camfly2");
        }
    }
    updateZoom();
    if (!FromStatic)
        startFlyInCoroutine();
    if (perspective)
        if (GameFaderScript* fader = GameFader())
            fader->startHiding(1.0f, 1.0f);
}

engine::Task GameScript::bossZoomCoroutine() {
    co_await engine::wait(BOSS_ZOOM_DELAY);
    zoomInTessellation();
}

void GameScript::startFlyInCoroutine() {
    // startCoroutine() comes here only with the flag clear. A flag still set therefore means that
    // the camera was held and this call releases it, so the camera is triggered along with the
    // tiles.
    if (FromStatic) {
        FromStatic = false;
        triggerCamera("camfly");
    }
    // A second call during a fly-in is ignored; otherwise two sequences would move the same tiles.
    if (mFlyInCoroutine.running())
        return;
    mFlyInCoroutine = startSequence(flyInCoroutine());
}

engine::Task GameScript::flyInCoroutine() {
    co_await engine::endOfFrame();
    // The browser game may still be fetching the painting: its loading look shows till then.
    engine::Task arrival = PictureArrival::untilReady();
    co_await arrival;
    // The boards are built only after the wait above, when the painting has arrived.
    initLevel();
    std::vector<engine::Ref<TileScript>> tiles;
    for (TileScript* tile : allTiles())
        tiles.emplace_back(tile);
    const ::Tessellation* current = Tessellation();
    const engine::Camera* camera = Camera();
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    // A named local, like every awaited object here (g++ 12 and co_await temporaries).
    engine::Task flight = LevelBuilder::flyTilesIn(
        current ? std::move(tiles) : decltype(tiles)(), current ? current->GameBounds() : Vec2(),
        camera && camera->orthographic(), picture && picture->IsBoss());
    co_await flight;
    co_await engine::nextFrame();
    // TouchLocked() looks at this handle, so the reset opens the board to touches. It comes a
    // frame after the flight has ended, and before the pointer is started.
    mFlyInCoroutine.reset();
    // Scripted players (browser tests, demos) wait for this line instead of guessing how long
    // the fly-in takes on a slow machine.
    engine::Log::info(engine::logLine("level ready: ", Game::CurrentLevelIndex() + 1));
    startPointerCoroutine();
}

// ---------------------------------------------------------------------------------------------
// Building the level

namespace {

// The picture after the current one in its collection: a won level moves the selection there,
// so its decode can run while this level plays and the next initLevel finds it ready.
void prefetchNextPicture() {
    const ::Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    if (!collection)
        return;
    // Without a museum record the selection counts as 0, so picture 1 is fetched. The next picture
    // is tested for null because the selected one may be the last of its collection.
    int selected = 0;
    if (const ::User::Museum* museum =
            Game::User().getMuseum(Game::User().CurrentMuseumId(), false))
        selected = museum->getSelected(collection->CollectionId());
    if (const ::Config::PictureDesc* next = collection->picture(selected + 1))
        TextureLoader::prefetch(next->Path());
    // The browser game fetches the next level's collection now, so it is in when needed.
    PicturePackages::requestAfter(*collection, selected);
}

} // namespace

void GameScript::initLevel() {
    // Boards that exist are kept: building again would replace tiles that a drag or a flight may
    // be using.
    if (!mTessellations.empty())
        return;
    engine::Collider* plane = mBackPlaneCollider.get();
    if (!Game::CurrentPictureDesc() || !plane) {
        engine::Log::error("level: no picture or no back plane; no board is built");
        return;
    }
    // The custom texture is a static that serves one level. It is moved out and cleared here, so
    // the next level does not pick it up by mistake.
    std::shared_ptr<engine::Texture> custom = std::move(CustomTexture);
    CustomTexture.reset();
    mTessellations = LevelBuilder::build(plane->transform(), std::move(custom));
    mCurrentTessellation = 0;
    LevelBuilder::placeSecretKey(mTessellations);
    if (std::shared_ptr<engine::Texture> gift = LevelBuilder::giftIconTexture())
        if (::GameUI* ui = GameUI())
            ui->initPictureGiftIcon(std::move(gift));
    prefetchNextPicture();
}

GiftBoxScript* GameScript::showGiftBox(std::function<engine::Task()> onFilled,
                                       engine::Text* progressText) {
    Game::removeSquare();
    mSquareForbidden = true;
    engine::Camera* camera = mCamera.get();
    engine::GameObject* present =
        camera ? engine::instantiate(GIFT_BOX_TEMPLATE, &camera->transform(), true) : nullptr;
    auto* box = present ? present->getComponent<GiftBoxScript>() : nullptr;
    // The box is null without a camera, or if the template or its script cannot be had, and then
    // onFilled never runs. Callers have to allow for both.
    if (!box)
        return nullptr;
    box->Level = this;
    box->ProgressText = progressText;
    box->OnFilled = std::move(onFilled);
    box->CurrentGiftScore = Game::CurrentGiftScore();
    box->PreviousGiftScore = Game::PreviousGiftScore();
    return box;
}

// Empty references are skipped, so the pointers returned are not null. They are raw and meant for
// use at once; flyInCoroutine() wraps them in Refs before it waits over several frames.
std::vector<TileScript*> GameScript::allTiles() const {
    std::vector<TileScript*> tiles;
    for (const auto& board : mTessellations)
        for (const auto& tile : board->Tiles())
            if (TileScript* t = tile.get())
                tiles.push_back(t);
    return tiles;
}

// ---------------------------------------------------------------------------------------------
// Every frame

void GameScript::update(float dt) {
    mInputHandler.update(
        [this](State state, State lastState) { processInputState(state, lastState); });
    // onSceneStarted() leaves this static clock alone, while it sets CurrentLevelTime back to
    // zero.
    AdvertisementTime += dt;

    // The keys wait for the end of the fly-in, although cheatComplete() can itself cut a fly-in
    // short when something else calls it.
    if (engine::Device::type() == engine::Device::Type::Desktop && !Complete() &&
        !mFlyInCoroutine.running())
        DeveloperKeys::update(*this);
    mTutorial.updateHandCursor();

    Game::CurrentLevelTime += dt;
    // mSkipEnabled lets the event out once, in the first frame past the limit.
    if (Game::CurrentLevelTime >= SKIP_OFFER_SECONDS && !mSkipEnabled && !Complete() &&
        !Game::Cheats) {
        mSkipEnabled = true;
        mEvents.SkipEnabled.raise();
    }
}

// ---------------------------------------------------------------------------------------------
// Touches and moves

void GameScript::processInputState(State state, State lastState) {
    // Touches over the HUD do not reach the board, with two exceptions. A drag under way goes on
    // when the finger crosses a HUD element, and the None state passes so that a release there
    // still ends the touch.
    if (state != State::None && !mDrag.dragging() && engine::EventSystem::isPointerOverGameObject())
        return;
    // A change of state begins or ends a touch, and an unchanged Navigate moves it. Going from
    // Navigate to Scroll ends the touch just as lifting the finger does, so the block is not left
    // hanging.
    if (state != lastState) {
        if (state == State::Navigate)
            handleTouchDown(hitBackPlane(mInputHandler.Position()));
        else if (lastState == State::Navigate && (state == State::None || state == State::Scroll))
            handleTouchUp(hitBackPlane(mInputHandler.Position()));
    } else if (state == State::Navigate) {
        // Both screen points are cast anew through the present camera, so the travel is measured
        // within one view even if the camera has moved since the touch began.
        const std::optional<Vec3> begin = hitBackPlane(mInputHandler.BeginNavigatePosition());
        const std::optional<Vec3> current = hitBackPlane(mInputHandler.Position());
        // Off the plane there is nothing to follow this frame.
        if (begin && current)
            handleTouchMove(*begin, *current, *current);
    }
}

void GameScript::handleTouchDown(std::optional<Vec3> wpcurr) {
    mTutorial.pressHandCursor(true);
    // A modal window is up.
    if (const ::GameUI* ui = GameUI(); ui && !ui->FaderHidden())
        return;
    // Raised before the lock is tested, so listeners hear of a touch even when the board does not
    // take it.
    mEvents.TouchedDown.raise();
    if (TouchLocked())
        return;
    stopPointerCoroutine();
    // A drag left over from an earlier touch has to land before the new focus takes its place.
    mDrag.settle();
    mDrag.focus(*Tessellation(), wpcurr);
}

void GameScript::handleTouchMove(Vec3 wpbegin, Vec3 wpcurr, Vec3 wplast) {
    (void)wplast;
    ::Tessellation* board = Tessellation();
    if (TouchLocked() || Complete() || !mDrag.FocusedTile() || !board)
        return;
    // This is the whole travel since the touch began, not the step since the last frame; the
    // threshold and follow() both work from that total.
    const float dx = wpcurr.x - wpbegin.x;
    const float dy = wpcurr.y - wpbegin.y;

    if (!mDrag.dragging()) {
        // The limit is checked only before a drag begins, so one already under way can be
        // finished. A restriction of 20 with 0 moves left blocks the next drag.
        if (const SpecialMode::Level* special = SpecialMode::Inst().Current())
            if (special->MoveRestriction() != 0 && special->MovesLeft() < 1)
                return;
        const DragMode mode = BoardDrag::chooseMode(*board, dx, dy);
        if (mode == DragMode::None)
            return;
        playSound(SoundManager::Effect::TileStartTouch);
        mDrag.begin(*board, mode, Game::HardmodeAvailable && Game::Hardmode);
    }
    // Also runs in the frame that began the drag, so the block takes up the travel spent reaching
    // the threshold at once.
    mDrag.follow(*board, dx, dy);
}

void GameScript::capture(bool horizontal) {
    if (const ::Tessellation* board = Tessellation())
        mDrag.capture(*board, horizontal, Game::HardmodeAvailable && Game::Hardmode);
}

void GameScript::updateCapturedBounds() {
    mDrag.updateCapturedBounds();
}

void GameScript::handleTouchUp(std::optional<Vec3> wpcurr) {
    mTutorial.pressHandCursor(false);
    ::Tessellation* board = Tessellation();
    // Progress can be reported before the block lands, because follow() has already moved the
    // tiles to their new cells; landing only brings them to rest there.
    if (board)
        mEvents.ProgressChanged.raise(board->calcProgress());
    if (TouchLocked() || Complete()) {
        // The drag may have been overtaken (a skip, the meter): its tiles still land.
        mDrag.settle();
        return;
    }

    // Both values are noted before release() ends the gesture, because the seam bursts further
    // down still need them.
    const bool moved = mDrag.dragging();
    const bool horizontal = mDrag.CurrentDragMode() == DragMode::Horizontal;
    // Every drag that began counts as a move, even if the block was brought back to the cells it
    // came from. A touch without a drag is a tap, which can only take the key.
    if (moved) {
        countMove();
        mDrag.land();
    } else {
        takeSecretKey(wpcurr);
    }
    mDrag.release();

    if (!Complete() && board->isComplete()) {
        // With four boards, index 2 goes on to the next board, as 2 + 1 < 4, while index 3
        // completes the level. A finished step returns early and so skips the seam bursts, the
        // pointer and the ad step below.
        if (mCurrentTessellation + 1 < static_cast<int32_t>(mTessellations.size())) {
            boardCompleted();
            return;
        }
        completeByPlay();
    }

    // The last board does not return above, so the seams joined by the winning move still burst.
    // The layout from before the drag shows which seams are new.
    if (const ::LayoutShot* before = mDrag.LayoutShot()) {
        if (moved)
            if (engine::Collider* plane = mBackPlaneCollider.get())
                mSecretBonusCounter += SeamBursts::burstJoined(*board, plane->transform(), *before,
                                                               horizontal, isBoss());
        mDrag.dropLayoutShot();
    }

    startPointerCoroutine();
    mAds.afterMove(GameUI() ? GameUI()->Progress() : 0.0f);
}

void GameScript::countMove() {
    if (Game::CurrentLevelMoves == 0)
        Analytics::levelStarted(Analytics::museumId(), Analytics::collectionId(),
                                Analytics::levelId());
    ++Game::CurrentLevelMoves;
    Game::EventTilesMoved.raise();
    mEvents.TilesMoved.raise();
    // The count already includes this move, so a bucket at 10 is reported by the tenth move.
    // Levels are numbered from one here: index 4 is passed as 5.
    if (std::optional<std::string> churn =
            mChurn.eventForMove(Game::CurrentLevelMoves, Game::CurrentLevelIndex() + 1))
        Analytics::levelChurn(*churn);
}

void GameScript::takeSecretKey(std::optional<Vec3> wpcurr) {
    ::Tessellation* board = Tessellation();
    // The caller has passed its TouchLocked() test by now, so the board is not null. The point is
    // missing when the finger was lifted off the back plane.
    if (!board->SecretKeyTile() || !wpcurr)
        return;
    // The tile is looked up under the point of release, not taken from the drag's focus, so the
    // finger must be lifted over the key's tile.
    const std::optional<IntVec2> cell = board->hitCell(Vec2(wpcurr->x, wpcurr->y));
    TileScript* tile = cell ? board->getTile(cell->x, cell->y) : nullptr;
    if (!tile || tile != board->SecretKeyTile())
        return;
    playSound(SoundManager::Effect::KeyTake);
    if (GameObject* key = tile->gameObject().find("secret_key"))
        GameObject::destroy(key);
    // Forgetting the tile makes later taps stop at the first test, so the key is taken once.
    board->setSecretKeyTile(nullptr);
    mEvents.SecretKeyTaken.raise(tile);
}

void GameScript::boardCompleted() {
    // The index moves on first, so the event carries the number of boards finished: 1 after the
    // first.
    ++mCurrentTessellation;
    zoomInTessellation();
    mEvents.BossStepReached.raise(mCurrentTessellation);
    playSound(SoundManager::Effect::BossStepComplete);
    // The finished board's seams pay nothing more.
    mDrag.dropLayoutShot();
}

void GameScript::completeByPlay() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    playSound(picture && picture->IsBoss() ? SoundManager::Effect::BossLevelComplete
                                           : SoundManager::Effect::LevelComplete);
    // The phase changes before Completed is raised, so listeners already find the ending in its
    // Complete phase.
    mEnding.advance(LevelEnding::Phase::Complete);
    if (mTessellations.size() > 1)
        zoomOutTessellation();
    mEnding.startCompletePause(false);
    mEvents.Completed.raise();
    if (Advertisement* ads = Advertisement::Impl())
        ads->Ad().checkCache();
}

void GameScript::verticalCoinBurst(int tileX) {
    coinBurst(true, tileX);
}

void GameScript::horizontalCoinBurst(int tileY) {
    coinBurst(false, tileY);
}

void GameScript::coinBurst(bool vertical, int line) {
    ::Tessellation* board = Tessellation();
    engine::Collider* plane = mBackPlaneCollider.get();
    // A successful burst adds exactly one to the bonus counter, whereas handleTouchUp() adds
    // whatever total burstJoined() returns for a move.
    if (board && plane && SeamBursts::burst(*board, plane->transform(), vertical, line, isBoss()))
        ++mSecretBonusCounter;
}

bool GameScript::isBoss() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    return picture && picture->IsBoss();
}

// ---------------------------------------------------------------------------------------------
// Completion

void GameScript::cheatComplete() {
    // A second skip, F1 after the last move or a late reward changes nothing.
    if (Complete() || mTessellations.empty())
        return;
    // The held block is let go first, so the drag no longer has a hold on tiles that are about to
    // be placed.
    mDrag.settle();
    const bool flyingIn = mFlyInCoroutine.running();
    // Stopped for good, the fly-in cannot go on to move the tiles or start the pointer after the
    // level is complete.
    if (flyingIn)
        stopSequence(mFlyInCoroutine);
    for (TileScript* tile : allTiles()) {
        // Any flight is ended before the tile gets its right position, so it cannot carry the tile
        // elsewhere afterwards.
        tile->finishFlight();
        tile->setCurrentPosition(tile->RightPosition());
        tile->updatePosition();
        // A tile caught in the fly-in may still be turned, hidden or in another sorting order, so
        // the state it would have had on arrival is set by hand.
        if (flyingIn) {
            tile->transform().setLocalRotation(engine::Quat::identity());
            tile->show(true);
            tile->setSortingOrder(TILE_SORTING_ORDER);
        }
    }
    const int32_t last = static_cast<int32_t>(mTessellations.size()) - 1;
    // Each skipped step is reported in turn, so listeners see no gap: from board 0 of four the
    // event carries 1, 2 and 3.
    while (mCurrentTessellation < last) {
        ++mCurrentTessellation;
        mEvents.BossStepReached.raise(mCurrentTessellation);
    }
    mEnding.advance(LevelEnding::Phase::Complete);
    if (mTessellations.size() > 1)
        zoomOutTessellation();
    mEnding.startCompletePause(true);
    mEvents.Completed.raise();
    stopPointerCoroutine();
}

namespace {
const engine::StaticState::Registration registration{
    "GameScript", engine::StaticState::Stage::Values, [] {
        // These statics outlive a single level object, so their starting values are restored by
        // this registered function. A new static that must start fresh needs a line here too.
        GameScript::AdvertisementTime = 0.0f;
        GameScript::mHandScale = 1000;
        GameScript::FromStatic = false;
        GameScript::GameFinished = false;
        GameScript::_interTimer = GameScript::DEFAULT_INTER_TIMER;
        GameScript::_interTimerAgressive = GameScript::DEFAULT_INTER_TIMER;
        GameScript::CustomTexture.reset();
    }};
} // namespace
