// The level controller: set-up, camera, fly-in, per-frame work, dragging and moves, and the
// completion sequence up to leaving the scene.
#include "game/level/GameScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/SoundManager.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/features/giftbox/GiftBoxScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/gallery/GalleryScript.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/GameCameraLerp.h"
#include "game/level/GameFaderScript.h"
#include "game/level/ProgressBar.h"
#include "game/level/PromoSquare.h"
#include "game/level/SpecialMode.h"
#include "game/level/TileScript.h"
#include "game/level/fx/ConfettiScript.h"
#include "game/level/hud/GameUI.h"
#include "game/services/AdPacing.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"
#include "sdk/Services.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* GIFT_BOX_TEMPLATE = "game/giftbox_pref";

using State = InputHandler::InputState;

void playSound(SoundManager::Effect effect) {
    SoundManager::GetInstance().Play(effect);
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

float smoothStep(float p) {
    return 3.0f * p * p - 2.0f * p * p * p;
}

std::string museumId() {
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    return museum ? museum->MuseumId() : std::string();
}

std::string collectionId() {
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    return collection ? collection->CollectionId() : std::string();
}

} // namespace

GameScript::GameScript() = default;
GameScript::~GameScript() = default;

float GameScript::InterTimer() {
    return Game::AgressiveAds ? _interTimerAgressive : _interTimer;
}

const char* GameScript::nextSceneName(int keyCount) {
    return keyCount < KEY_COUNT_FOR_CHESTS ? "gallery" : "chests";
}

::Tessellation* GameScript::Tessellation() const {
    if (mCurrentTessellation < 0 ||
        mCurrentTessellation >= static_cast<int32_t>(mTessellations.size()))
        return nullptr;
    return mTessellations[static_cast<size_t>(mCurrentTessellation)].get();
}

bool GameScript::TouchLocked() const {
    return mFlyInCoroutine.running() || mPulseCoroutine.running() || mFlyOutCoroutine.running() ||
           !Tessellation() || RvMeterScript::Instance() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation and start

void GameScript::onCreate() {
    GameFinished = false;
    Game::checkInit();

    if (SpecialMode::Level* special = SpecialMode::Inst().Current()) {
        if (special->CameraUserStart())
            FromStatic = true;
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
    placeBackPlane();

    if (engine::Collider* plane = mBackPlaneCollider.get())
        mOrigin = plane->transform().position();

    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool boss = picture && picture->IsBoss();
    if (engine::Collider* plane = mBackPlaneCollider.get()) {
        GameObject* normalFrame = plane->gameObject().find("final_frame");
        GameObject* bossFrame = plane->gameObject().find("final_frame_boss");
        mFinalFrame = boss ? bossFrame : normalFrame;
        if (normalFrame)
            normalFrame->setActive(false);
        if (bossFrame)
            bossFrame->setActive(false);
    }
    if (GameObject* square = GameObject::findInScene("plinkora_square_rect"))
        mPlinkoraSquareRect = square->rectTransform();
    // A square shown over the last reward would cover this level's tiles and take their touches.
    Game::removeSquare();

    // Back from the background (an ad, another app): the square would hang over the level.
    mFocusRegained = engine::Engine::onFocusRegained.subscribe([] { Game::removeSquare(); });
}

void GameScript::placeBackPlane() {
    GameObject* location = mLocationObject.get();
    if (!location)
        return;
    if (engine::Collider* plane = mBackPlaneCollider.get())
        if (GameObject* spot = location->find("spot")) {
            plane->transform().setPosition(spot->transform().position());
            plane->transform().setRotation(spot->transform().rotation());
        }

    GameObject* background = location->find("background");
    engine::BaseRenderer* renderer =
        background ? background->getComponent<engine::BaseRenderer>() : nullptr;
    if (!renderer)
        return;
    const SpecialMode::Level* special = SpecialMode::Inst().Current();
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    std::optional<engine::Material> material;
    if (special) {
        material = engine::Material::load("mat/background_white");
        if (material)
            material->setColor(special->BgColor());
    } else if (museum && museum->Secret()) {
        material = engine::Material::load("mat/background_secret");
    } else if (collection && collection->CollectionId().find("event.") != std::string::npos) {
        material = engine::Material::load("mat/background_event");
    }
    // A missing material resource keeps the room's own.
    if (material)
        renderer->setMaterial(std::move(*material));
}

void GameScript::start() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (!picture)
        engine::Log::error("level: no picture to play; the level stays empty");

    GameObject* hud = GameObject::create("gameui");
    ::GameUI& ui = hud->addComponent<::GameUI>();
    mGameUI = &ui;
    ui.setGameScript(this);
    ui.setLevel(picture ? picture->IndexInMuseum() : 0);
    ui.setProgress(0.0f);
    if (::ProgressBar* bar = ui.ProgressBar())
        bar->SetBossSteps(1);

    onSceneStarted();
}

void GameScript::onSceneStarted() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const Config::MuseumDesc* museumDesc = Game::CurrentMuseumDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    User::Museum& museum = Game::User().CurrentMuseum();

    if (picture && collection &&
        !museum.isLevelStarted(collection->CollectionId(), picture->IndexInCollection())) {
        museum.setLevelStarted(collection->CollectionId(), picture->IndexInCollection(), true);
        const int position =
            museumDesc ? museumDesc->indexOfCollection(collection->CollectionId()) : 0;
        if (picture->IndexInCollection() == 0 && position > 0) {
            if (::GameUI* ui = GameUI())
                ui->showNewCollection();
            Game::EventCollectionUnlocked.raise();
            // Analytics counts collections by their configured number, not by list position.
            Analytics::collectionUnlocked(museumId(), collection->CollectionIndex(),
                                          Game::InterstitialCount, Game::RewardedCount);
        }
        if (::GameUI* ui = GameUI())
            if (ui->State() == ::GameUI::WindowState::None && picture->IsBoss())
                ui->showHardLevel();
        Game::save();
    }

    if (picture && collection) {
        const bool secret = museumDesc && museumDesc->Secret();
        const bool replay = museum.getSelected(collection->CollectionId()) !=
                            museum.getProgress(collection->CollectionId());
        if (replay || secret || picture->IndexInWorld() != 0)
            Analytics::levelOpened(museumId(), collection->CollectionId(), levelId(),
                                   replay ? true : secret);
    }

    Game::CurrentLevelTime = 0.0f;
    Game::CurrentLevelMoves = 0;
    startSequence(startCoroutine());

    readInterTimers();

    if (Game::SessionStarted) {
        Game::SessionStarted = false;
        startSequence(sessionStartCoroutine());
    }

    Advertisement::init();
    startSequence(Advertisement::bannerSequence());
}

void GameScript::readInterTimers() {
    const AdPacing::Intervals intervals = AdPacing::remoteIntervals();
    _interTimer = intervals.interTimer;
    _interTimerAgressive = intervals.interTimerAgressive;
    engine::Log::info(engine::logLine("InterTimer = ", InterTimer()));
    engine::Log::info(
        engine::logLine("remoteConfig = ", sdk::Services::remoteConfig().configText()));
}

engine::Task GameScript::sessionStartCoroutine() {
    co_await engine::endOfFrame();
    co_await engine::nextFrame();
    co_await engine::endOfFrame();
    Analytics::sessionStarted();
    if (!Game::GameLaunched) {
        Game::GameLaunched = true;
        Game::save();
    }
}

void GameScript::onDestroy() {
    mFocusRegained = {};
    // The boards hold raw pointers to tiles that go with the scene; drop them first.
    mTessellations.clear();
}

engine::Animator* GameScript::cameraAnimator() const {
    return mCameraObject ? mCameraObject->getComponent<engine::Animator>() : nullptr;
}

void GameScript::triggerCamera(const char* trigger) {
    if (engine::Animator* animator = cameraAnimator())
        animator->setTrigger(trigger);
}

engine::Task GameScript::startCoroutine() {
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
        if (special && !special->CameraFlyIn()) {
            triggerCamera("in_instant");
        } else if (boss) {
            triggerCamera("camfly_boss");
            startSequence(bossZoomCoroutine());
            if (::GameUI* ui = GameUI())
                if (::ProgressBar* bar = ui->ProgressBar())
                    bar->SetBossSteps(BOSS_BOARDS);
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
    if (FromStatic) {
        FromStatic = false;
        triggerCamera("camfly");
    }
    if (mFlyInCoroutine.running())
        return;
    mFlyInCoroutine = startSequence(flyInCoroutine());
}

engine::Task GameScript::flyInCoroutine() {
    co_await engine::endOfFrame();
    initLevel();

    struct Flight {
        engine::Ref<TileScript> tile;
        Vec3 from;
        Vec3 to;
    };
    std::vector<Flight> flights;
    if (const ::Tessellation* current = Tessellation()) {
        const Vec2 bounds = current->GameBounds();
        const float h = 0.15f * std::max(bounds.x, bounds.y);
        for (TileScript* tile : allTiles()) {
            const Vec3 target = tile->transform().position();
            Vec3 uvw = target;
            uvw.y += 0.75f * bounds.y;
            Vec3 from = uvw.length() < 0.01f
                            ? target + Vec3(0.0f, 1.5f, 0.0f) * h
                            : target + Vec3(0.75f * uvw.x, 1.5f * uvw.y, uvw.z) * h;
            tile->transform().setPosition(from);
            tile->show(true);
            tile->setSortingOrder(TILE_SORTING_ORDER);
            flights.push_back({tile, from, target});
        }
    }

    co_await engine::nextFrame();
    const engine::Camera* camera = Camera();
    const float speed = camera && camera->orthographic() ? 1.0f : 0.5f;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool boss = picture && picture->IsBoss();
    bool soundPlayed = false;
    float p = 0.0f;
    for (;;) {
        p = std::min(1.0f, p + engine::Time::deltaTime() * speed);
        if (!soundPlayed && (p > 0.5f || p >= 1.0f)) {
            soundPlayed = true;
            playSound(boss ? SoundManager::Effect::BossLevelStart
                           : SoundManager::Effect::GameStart);
        }
        const float a = smoothStep(p);
        const float b = engine::clamp01(a);
        for (const Flight& flight : flights)
            if (TileScript* tile = flight.tile.get()) {
                tile->transform().setPosition(flight.from + (flight.to - flight.from) * b);
                tile->transform().setLocalScale(Vec3(a, a, a));
                tile->transform().setLocalEulerAngles(
                    Vec3(0.0f, 0.0f, (1.0f - a) * flight.to.x * -360.0f));
            }
        if (p >= 1.0f)
            break;
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
    mFlyInCoroutine.reset();
    // Scripted players (browser tests, demos) wait for this line instead of guessing how long
    // the fly-in takes on a slow machine.
    engine::Log::info(engine::logLine("level ready: ", Game::CurrentLevelIndex() + 1));
    startPointerCoroutine();
}

// ---------------------------------------------------------------------------------------------
// Building the level

engine::Rect GameScript::cropRect(int textureWidth, int textureHeight) {
    if (textureWidth <= 0 || textureHeight <= 0)
        return {0, 0, 1, 1};
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    const float e = std::max(FRAME_WIDTH / w, FRAME_HEIGHT / h);
    float fx = 1.0f, fy = 1.0f;
    if ((e * w) / (e * h) > PICTURE_ASPECT)
        fx = FRAME_WIDTH / (e * w);
    else
        fy = FRAME_HEIGHT / (e * h);
    const float x = 0.5f - fx / 2.0f;
    const float y = 0.5f - fy / 2.0f;
    return {x, y, 1.0f - 2.0f * x, 1.0f - 2.0f * y};
}

IntVec2 GameScript::levelBounds(int totalProgress, bool boss, int customBounds,
                                int specialCustomBounds) {
    IntVec2 bounds = customBounds == -1 ? ::Tessellation::boundsByLevel(totalProgress, boss)
                                        : ::Tessellation::boundsAt(customBounds);
    if (specialCustomBounds != -1)
        bounds = ::Tessellation::boundsAt(specialCustomBounds);
    return bounds;
}

std::shared_ptr<engine::Texture> GameScript::placeholderTexture() {
    constexpr int W = 64, H = 114;
    std::vector<uint8_t> pixels(static_cast<size_t>(W * H * 4));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float u = static_cast<float>(x) / (W - 1), v = static_cast<float>(y) / (H - 1);
            uint8_t* px = &pixels[static_cast<size_t>((y * W + x) * 4)];
            px[0] = static_cast<uint8_t>(70 + 150 * u);
            px[1] = static_cast<uint8_t>(90 + 110 * (1.0f - std::abs(u - v)));
            px[2] = static_cast<uint8_t>(80 + 160 * v);
            px[3] = 255;
        }
    auto texture = engine::Texture::fromPixels(W, H, std::move(pixels));
    if (texture) {
        texture->setName("placeholder picture");
        texture->setWrap(engine::Texture::Wrap::Clamp);
    }
    return texture;
}

void GameScript::initLevel() {
    if (!mTessellations.empty())
        return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    engine::Collider* plane = mBackPlaneCollider.get();
    if (!picture || !plane) {
        engine::Log::error("level: no picture or no back plane; no board is built");
        return;
    }

    std::optional<engine::Material> pictureMaterial = engine::Material::load("background_mat");
    std::optional<engine::Material> depthMaterial = engine::Material::load("depth_mat");
    if (!pictureMaterial)
        pictureMaterial.emplace("unlit/texture");

    std::shared_ptr<engine::Texture> texture = CustomTexture;
    CustomTexture.reset();
    if (!texture)
        texture = TextureLoader::GetTextureFromGfx(picture->Path());
    if (!texture) {
        engine::Log::error(engine::logLine("level: picture ", picture->Path(),
                                           " could not be loaded; a placeholder is shown"));
        texture = placeholderTexture();
    }
    const engine::Rect crop =
        cropRect(texture ? texture->width() : 0, texture ? texture->height() : 0);
    pictureMaterial->setMainTexture(texture);

    const SpecialMode::Level* special = SpecialMode::Inst().Current();
    const IntVec2 size = levelBounds(Game::User().TotalProgress(), picture->IsBoss(),
                                     Game::CustomBounds, special ? special->CustomBounds() : -1);
    const Vec2 bounds(GAME_BOUNDS_X, GAME_BOUNDS_Y);
    const engine::Material* depth = depthMaterial ? &*depthMaterial : nullptr;

    if (picture->IsBoss()) {
        const Vec2 offsets[BOSS_BOARDS] = {{-BOSS_OFFSET_X, BOSS_OFFSET_Y},
                                           {BOSS_OFFSET_X, BOSS_OFFSET_Y},
                                           {-BOSS_OFFSET_X, 0.0f},
                                           {BOSS_OFFSET_X, 0.0f}};
        const engine::Rect rects[BOSS_BOARDS] = {{0, 0, 0.5f, 0.5f},
                                                 {0.5f, 0, 0.5f, 0.5f},
                                                 {0, 0.5f, 0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f, 0.5f}};
        for (int i = 0; i < BOSS_BOARDS; ++i)
            buildBoard(std::make_unique<::Tessellation>(offsets[i], bounds, PICTURE_ASPECT, size.x,
                                                        size.y, rects[i]),
                       &*pictureMaterial, depth);
    } else {
        buildBoard(std::make_unique<::Tessellation>(Vec2(0, 0), bounds, PICTURE_ASPECT, size.x,
                                                    size.y, crop),
                   &*pictureMaterial, depth);
    }
    mCurrentTessellation = 0;

    placeSecretKey();
    initGiftIcon();
}

void GameScript::buildBoard(std::unique_ptr<::Tessellation> board, const engine::Material* picture,
                            const engine::Material* depth) {
    engine::Transform* plane = &mBackPlaneCollider->transform();
    const int level = Game::User().TotalProgress();
    board->Tiles().reserve(static_cast<size_t>(board->Width() * board->Height()));
    for (int y = 0; y < board->Height(); ++y)
        for (int x = 0; x < board->Width(); ++x)
            board->Tiles().push_back(TileScript::create(*board, {x, y}, picture, depth, plane));

    if (GameObject* overlay = engine::instantiate("game/disabled_tessellation_pref", plane)) {
        overlay->transform().setLocalPosition(Vec3(board->Center(), 0.0f));
        board->setDisabledObject(overlay->getComponent<DisabledObjectScript>());
    }
    board->shuffle(level);
    board->initSecretBonuses(level);
    board->updatePositions();
    mTessellations.push_back(std::move(board));
}

void GameScript::placeSecretKey() {
    const Config* config = Game::Config();
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    ::Tessellation* board = Tessellation();
    if (!config || !picture || !collection || !board || mTessellations.size() != 1)
        return;
    User& user = Game::User();
    const User::Museum& museum = user.CurrentMuseum();
    const std::string& id = collection->CollectionId();
    const bool frontier = museum.getSelected(id) == museum.getProgress(id);
    if (!config->ShopEnabled() || user.KeyCount() >= KEY_COUNT_FOR_CHESTS || !frontier ||
        !picture->SecretKey() || Game::CurrentGiftScore() == 100 ||
        museum.isSecretKeyTaken(id, picture->IndexInCollection()) || SpecialMode::Inst().Enabled())
        return;
    if (board->Tiles().empty())
        return;
    const int index = engine::Random::shared().below(static_cast<int>(board->Tiles().size()));
    TileScript* tile = board->Tiles()[static_cast<size_t>(index)].get();
    if (!tile)
        return;
    GameObject* key = GameObject::create("secret_key", &tile->transform());
    key->transform().setLocalPosition(Vec3(0.0f, 0.0f, -0.1f));
    const float s = std::min(board->CellSize().x, board->CellSize().y);
    key->transform().setLocalScale(Vec3(s, s, 1.0f));
    auto& renderer = key->addComponent<engine::MeshRenderer>();
    renderer.setMesh(engine::Mesh::quad(1.0f, 1.0f));
    if (std::optional<engine::Material> material = engine::Material::load("secret_key_mat"))
        renderer.setMaterial(std::move(*material));
    renderer.setSortingOrder(TILE_SORTING_ORDER + 2);
    board->setSecretKeyTile(tile);
}

GiftBoxScript* GameScript::showGiftBox(std::function<engine::Task()> onFilled,
                                       engine::Text* progressText) {
    Game::removeSquare();
    mSquareForbidden = true;
    engine::Camera* camera = mCamera.get();
    engine::GameObject* present =
        camera ? engine::instantiate(GIFT_BOX_TEMPLATE, &camera->transform(), true) : nullptr;
    auto* box = present ? present->getComponent<GiftBoxScript>() : nullptr;
    if (!box)
        return nullptr;
    box->Level = this;
    box->ProgressText = progressText;
    box->OnFilled = std::move(onFilled);
    box->CurrentGiftScore = Game::CurrentGiftScore();
    box->PreviousGiftScore = Game::PreviousGiftScore();
    return box;
}

void GameScript::initGiftIcon() {
    // The box fills over main-museum levels only; elsewhere its milestone is not this level's.
    if (Game::CurrentGiftScore() != 100 || Game::User().CurrentMuseumId() != Config::MAIN_MUSEUM)
        return;
    // The gift is a secret picture: without the secret museum or its collection there is none.
    const Config::MuseumDesc* secret = Game::SecretMuseumDesc();
    if (!secret)
        return;
    User::Museum& museum = Game::User().SecretMuseum();
    const std::string id = museum.getCurrentCollectionId();
    const Config::CollectionDesc* collection = id.empty() ? nullptr : secret->getCollectionDesc(id);
    if (!collection)
        return;
    const int index = museum.getFirstFogged(id, false);
    const Config::PictureDesc* picture = index >= 0 ? collection->picture(index) : nullptr;
    if (!picture)
        return;
    std::shared_ptr<engine::Texture> texture = TextureLoader::GetTextureFromGfx(picture->Path());
    if (!texture)
        texture = placeholderTexture();
    if (::GameUI* ui = GameUI())
        ui->initPictureGiftIcon(std::move(texture));
}

std::vector<TileScript*> GameScript::allTiles() const {
    std::vector<TileScript*> tiles;
    for (const auto& board : mTessellations)
        for (const auto& tile : board->Tiles())
            if (TileScript* t = tile.get())
                tiles.push_back(t);
    return tiles;
}

std::string GameScript::levelId() const {
    return Analytics::levelId();
}

// ---------------------------------------------------------------------------------------------
// Camera

float GameScript::fieldOfViewForAspect(float aspect) {
    constexpr float BASE = 0.5625f;
    if (aspect < BASE)
        return 49.0f + 4.0f * (aspect - BASE) / -0.10044643f;
    return 49.0f + 3.0f * (aspect - BASE) / 0.1875f;
}

void GameScript::updateZoom() {
    engine::Camera* camera = Camera();
    if (!camera)
        return;
    if (!camera->orthographic()) {
        camera->setFieldOfView(fieldOfViewForAspect(camera->aspect()));
        return;
    }
    const ::Tessellation* board = Tessellation();
    ::GameUI* ui = GameUI();
    if (!board || !ui || !ui->Canvas() || !ui->SafeArea())
        return;
    engine::RectTransform* canvasRect = ui->Canvas()->gameObject().rectTransform();
    GameObject* area = ui->SafeArea()->find("game_area");
    engine::RectTransform* areaRect = area ? area->rectTransform() : nullptr;
    if (!canvasRect || !areaRect)
        return;
    const engine::Rect canvas = canvasRect->rect();
    const engine::Rect game = areaRect->rect();
    if (canvas.width <= 0 || canvas.height <= 0 || game.width <= 0 || game.height <= 0)
        return;
    Vec3 corners[4];
    areaRect->worldCorners(corners);
    const Vec2 centre((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
    const std::optional<Vec3> p = hitBackPlane(centre);
    if (!p)
        return;
    const float size = camera->orthographicSize();
    const float aspect = camera->aspect();
    const Vec2 bounds = board->GameBounds();
    const float s = std::max(bounds.x / (game.width / canvas.width) / (2.0f * size * aspect),
                             bounds.y / (game.height / canvas.height) / (2.0f * size));
    camera->setOrthographicSize(s * size);
    Vec3 position = camera->transform().position();
    camera->transform().setPosition(Vec3(-p->x * s, -p->y * s, position.z));
}

void GameScript::zoomInTessellation() {
    const ::Tessellation* board = Tessellation();
    engine::Collider* plane = mBackPlaneCollider.get();
    if (!board || !plane)
        return;
    if (engine::Camera* camera = Camera())
        if (auto* lerp = camera->getComponent<GameCameraLerp>())
            lerp->flyTo(plane->transform().transformPoint(Vec3(board->Center(), BOSS_ZOOM_Z)));
    for (size_t i = 0; i < mTessellations.size(); ++i)
        if (DisabledObjectScript* overlay = mTessellations[i]->DisabledObject()) {
            const int index = static_cast<int>(i);
            overlay->show(index != mCurrentTessellation, index < mCurrentTessellation);
        }
}

void GameScript::zoomOutTessellation() {
    if (engine::Camera* camera = Camera())
        if (auto* lerp = camera->getComponent<GameCameraLerp>()) {
            engine::Transform* parent = camera->transform().parent();
            const Vec3 offset(0.0f, 2.0f, -19.0f);
            lerp->flyTo(parent ? parent->transformPoint(offset) : offset);
        }
    for (const auto& board : mTessellations)
        if (DisabledObjectScript* overlay = board->DisabledObject())
            overlay->show(false, overlay->EnabledColor());
}

void GameScript::enableChromaKey(bool chromaKey) {
    if (GameObject* background = mBackgroundObject.get())
        background->setActive(!chromaKey);
}

std::optional<Vec3> GameScript::hitBackPlane(Vec2 pos) const {
    const engine::Camera* camera = Camera();
    const engine::Collider* plane = mBackPlaneCollider.get();
    if (!camera || !plane)
        return std::nullopt;
    engine::RaycastHit hit;
    if (!plane->raycast(camera->screenPointToRay(pos), RAYCAST_DISTANCE, hit))
        return std::nullopt;
    // The set-up may have turned the plane: the board's frame is the plane's own.
    return plane->transform().inverseTransformPoint(hit.point);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void GameScript::update(float dt) {
    if (::GameUI* ui = GameUI())
        ui->update(dt);
    mInputHandler.update(
        [this](State state, State lastState) { processInputState(state, lastState); });
    AdvertisementTime += dt;

    if (engine::Device::type() == engine::Device::Type::Desktop && !mComplete &&
        !mFlyInCoroutine.running())
        developerKeys();
    updateHandCursor();

    Game::CurrentLevelTime += dt;
    if (Game::CurrentLevelTime >= SKIP_OFFER_SECONDS && !mSkipEnabled && !mComplete &&
        !Game::Cheats) {
        mSkipEnabled = true;
        if (::GameUI* ui = GameUI())
            ui->onSkipEnabled();
    }
}

void GameScript::developerKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::getKeyDown(KeyCode::F1)) {
        cheatComplete();
    } else if (Input::getKeyDown(KeyCode::F2)) {
        showHand(1);
    } else if (Input::getKeyDown(KeyCode::F4)) {
        Game::GuiExists = !Game::GuiExists;
        if (::GameUI* ui = GameUI()) {
            if (::ProgressBar* bar = ui->ProgressBar())
                if (::UIShowHide* panel = bar->UIShowHide())
                    panel->show(Game::GuiExists);
            if (::UIShowHide* home = ui->HomeButton())
                home->show(Game::GuiExists);
        }
    } else if (Input::getKeyDown(KeyCode::KeypadPlus)) {
        rescaleHandCursor(0.05f);
    } else if (Input::getKeyDown(KeyCode::KeypadMinus)) {
        rescaleHandCursor(-0.05f);
    } else if (Input::getKeyDown(KeyCode::PageDown)) {
        Game::User().CurrentMuseum().incProgress();
        Game::save();
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
    } else if (Input::getKeyDown(KeyCode::PageUp)) {
        Game::User().CurrentMuseum().decProgress();
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
    } else if (std::abs(Input::mouseScrollDelta().y) > 0.001f) {
        if (engine::Camera* camera = Camera()) {
            const float delta = Input::mouseScrollDelta().y;
            if (camera->orthographic())
                camera->setOrthographicSize(camera->orthographicSize() + delta * -0.1f);
            else
                camera->setFieldOfView(camera->fieldOfView() + delta * -0.5f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Touches and moves

void GameScript::processInputState(State state, State lastState) {
    if (state != State::None && mCurrentDragMode == DragMode::None &&
        engine::EventSystem::isPointerOverGameObject())
        return;
    if (state != lastState) {
        if (state == State::Navigate)
            handleTouchDown(hitBackPlane(mInputHandler.Position()));
        else if (lastState == State::Navigate && (state == State::None || state == State::Scroll))
            handleTouchUp(hitBackPlane(mInputHandler.Position()));
    } else if (state == State::Navigate) {
        const std::optional<Vec3> begin = hitBackPlane(mInputHandler.BeginNavigatePosition());
        const std::optional<Vec3> current = hitBackPlane(mInputHandler.Position());
        // Off the plane there is nothing to follow this frame.
        if (begin && current)
            handleTouchMove(*begin, *current, *current);
    }
}

void GameScript::handleTouchDown(std::optional<Vec3> wpcurr) {
    pressHandCursor(true);
    if (::GameUI* ui = GameUI()) {
        if (const UIFaderScript* fader = ui->FaderScript())
            if (fader->State() != UIFaderScript::FaderState::Hidden)
                return;
        ui->onGameTouchDown();
    }
    if (TouchLocked())
        return;
    stopPointerCoroutine();
    settleDrag();
    ::Tessellation* board = Tessellation();
    std::optional<IntVec2> cell;
    if (wpcurr)
        cell = board->hitCell(Vec2(wpcurr->x, wpcurr->y));
    mFocusedTile = cell ? board->getTile(cell->x, cell->y) : nullptr;
    if (TileScript* tile = mFocusedTile.get())
        mFocusedInitialPosition = tile->transform().localPosition();
}

void GameScript::handleTouchMove(Vec3 wpbegin, Vec3 wpcurr, Vec3 wplast) {
    (void)wplast;
    TileScript* focused = mFocusedTile.get();
    ::Tessellation* board = Tessellation();
    if (TouchLocked() || mComplete || !focused || !board)
        return;
    const float dx = wpcurr.x - wpbegin.x;
    const float dy = wpcurr.y - wpbegin.y;

    if (mCurrentDragMode == DragMode::None) {
        if (const SpecialMode::Level* special = SpecialMode::Inst().Current())
            if (special->MoveRestriction() != 0 && special->MovesLeft() < 1)
                return;
        DragMode mode = DragMode::None;
        if (std::abs(dy) > std::abs(dx) && !board->isComplete(false)) {
            if (std::abs(dy) <= DRAG_THRESHOLD)
                return;
            mode = DragMode::Vertical;
        } else {
            if (std::abs(dx) <= DRAG_THRESHOLD || board->isComplete(true))
                return;
            mode = DragMode::Horizontal;
        }
        mCurrentDragMode = mode;
        playSound(SoundManager::Effect::TileStartTouch);
        capture(mode == DragMode::Horizontal);
        updateCapturedBounds();
        for (const auto& ref : mCaptured)
            if (TileScript* tile = ref.get())
                tile->setSortingOrder(DRAG_SORTING_ORDER);
        mLayoutShot.emplace(*board);
    }

    const Vec3 f =
        board->getTargetPosition(focused->CurrentPosition().x, focused->CurrentPosition().y);
    const bool horizontal = mCurrentDragMode == DragMode::Horizontal;
    for (const auto& ref : mCaptured) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        const Vec3 t =
            board->getTargetPosition(tile->CurrentPosition().x, tile->CurrentPosition().y);
        const Vec3 local = tile->transform().localPosition();
        if (horizontal)
            tile->transform().setLocalPosition(
                Vec3(t.x - f.x + dx + mFocusedInitialPosition.x, local.y, DRAG_LIFT));
        else
            tile->transform().setLocalPosition(
                Vec3(local.x, t.y - f.y + dy + mFocusedInitialPosition.y, DRAG_LIFT));
    }

    const Vec3 focusedLocal = focused->transform().localPosition();
    const std::optional<IntVec2> c = board->hitCell(Vec2(focusedLocal.x, focusedLocal.y));
    if (!c)
        return;
    const IntVec2 fp = focused->CurrentPosition();
    const int tx =
        std::clamp(c->x, fp.x - mCapturedLT.x,
                   std::max(fp.x - mCapturedLT.x, board->Width() - 1 - (mCapturedRB.x - fp.x)));
    const int ty =
        std::clamp(c->y, fp.y - mCapturedLT.y,
                   std::max(fp.y - mCapturedLT.y, board->Height() - 1 - (mCapturedRB.y - fp.y)));
    if (tx == fp.x && ty == fp.y)
        return;
    const int l = horizontal ? tx - fp.x : 0;
    const int h = horizontal ? 0 : ty - fp.y;
    if (l == 0 && h == 0)
        return;

    std::vector<TileScript*> displaced;
    for (const auto& ref : board->Tiles()) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        const IntVec2 cur = tile->CurrentPosition();
        if (horizontal) {
            if ((l > 0 && cur.x > mCapturedRB.x && cur.x <= mCapturedRB.x + l) ||
                (l < 0 && cur.x >= mCapturedLT.x + l && cur.x < mCapturedLT.x))
                displaced.push_back(tile);
        } else {
            if ((h > 0 && cur.y > mCapturedRB.y && cur.y <= mCapturedRB.y + h) ||
                (h < 0 && cur.y >= mCapturedLT.y + h && cur.y < mCapturedLT.y))
                displaced.push_back(tile);
        }
    }
    const int blockWidth = mCapturedRB.x - mCapturedLT.x + 1;
    const int blockHeight = mCapturedRB.y - mCapturedLT.y + 1;
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get())
            tile->setCurrentPosition(tile->CurrentPosition() + IntVec2(l, h));
    for (TileScript* tile : displaced) {
        tile->finishFlight();
        tile->setCurrentPosition(tile->CurrentPosition() -
                                 IntVec2(sign(l) * blockWidth, sign(h) * blockHeight));
        tile->flyHome(true);
    }
    updateCapturedBounds();
}

void GameScript::capture(bool horizontal) {
    mCaptured.clear();
    TileScript* focused = mFocusedTile.get();
    const ::Tessellation* board = Tessellation();
    if (!focused || !board)
        return;
    const bool hard = Game::HardmodeAvailable && Game::Hardmode;
    const IntVec2 f = focused->CurrentPosition();
    std::vector<int> lines{horizontal ? f.x : f.y};
    const int count = horizontal ? board->Width() : board->Height();
    auto at = [&](int i) { return horizontal ? board->getTile(i, f.y) : board->getTile(f.x, i); };
    if (!hard) {
        const TileScript* previous = focused;
        for (int i = (horizontal ? f.x : f.y) + 1; i < count; ++i) {
            const TileScript* tile = at(i);
            if (!tile || !::Tessellation::isRightNeighbors(previous, tile, horizontal))
                break;
            lines.push_back(i);
            previous = tile;
        }
        previous = focused;
        for (int i = (horizontal ? f.x : f.y) - 1; i >= 0; --i) {
            const TileScript* tile = at(i);
            if (!tile || !::Tessellation::isRightNeighbors(tile, previous, horizontal))
                break;
            lines.push_back(i);
            previous = tile;
        }
    }
    // Tiles by line, so every captured line is picked up whole.
    const int across = horizontal ? board->Height() : board->Width();
    std::vector<std::vector<TileScript*>> byLine(static_cast<size_t>(count));
    for (const auto& ref : board->Tiles())
        if (TileScript* tile = ref.get()) {
            const int line = horizontal ? tile->CurrentPosition().x : tile->CurrentPosition().y;
            if (line >= 0 && line < count)
                byLine[static_cast<size_t>(line)].push_back(tile);
        }
    mCaptured.reserve(lines.size() * static_cast<size_t>(across));
    for (int line : lines) {
        std::vector<TileScript*>& tiles = byLine[static_cast<size_t>(line)];
        std::sort(tiles.begin(), tiles.end(), [horizontal](TileScript* a, TileScript* b) {
            return horizontal ? a->CurrentPosition().y < b->CurrentPosition().y
                              : a->CurrentPosition().x < b->CurrentPosition().x;
        });
        for (TileScript* tile : tiles) {
            // A tile still landing from the last move is picked up from its cell.
            tile->finishFlight();
            mCaptured.push_back(tile);
        }
    }
}

void GameScript::updateCapturedBounds() {
    mCapturedLT = {};
    mCapturedRB = {};
    bool first = true;
    for (const auto& ref : mCaptured) {
        const TileScript* tile = ref.get();
        if (!tile)
            continue;
        const IntVec2 p = tile->CurrentPosition();
        if (first) {
            mCapturedLT = mCapturedRB = p;
            first = false;
            continue;
        }
        mCapturedLT = {std::min(mCapturedLT.x, p.x), std::min(mCapturedLT.y, p.y)};
        mCapturedRB = {std::max(mCapturedRB.x, p.x), std::max(mCapturedRB.y, p.y)};
    }
}

void GameScript::settleDrag() {
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get()) {
            tile->flyHome(false);
            tile->setSortingOrder(TILE_SORTING_ORDER);
        }
    mCaptured.clear();
    mCapturedLT = {};
    mCapturedRB = {};
    mFocusedTile = nullptr;
    mCurrentDragMode = DragMode::None;
    mLayoutShot.reset();
}

void GameScript::handleTouchUp(std::optional<Vec3> wpcurr) {
    pressHandCursor(false);
    ::Tessellation* board = Tessellation();
    if (board)
        if (::GameUI* ui = GameUI())
            ui->setProgress(board->calcProgress());
    if (TouchLocked() || mComplete) {
        // The drag may have been overtaken (a skip, the meter): its tiles still land.
        settleDrag();
        return;
    }

    const bool moved = mCurrentDragMode != DragMode::None;
    const bool horizontal = mCurrentDragMode == DragMode::Horizontal;
    if (moved) {
        if (Game::CurrentLevelMoves == 0)
            Analytics::levelStarted(museumId(), collectionId(), levelId());
        ++Game::CurrentLevelMoves;
        Game::EventTilesMoved.raise();
        if (::GameUI* ui = GameUI())
            ui->onTilesMoved();
        if (std::optional<std::string> churn =
                mChurn.eventForMove(Game::CurrentLevelMoves, Game::CurrentLevelIndex() + 1))
            Analytics::levelChurn(*churn);
        for (const auto& ref : mCaptured)
            if (TileScript* tile = ref.get())
                tile->flyHome(false);
    } else if (board->SecretKeyTile() && wpcurr) {
        const std::optional<IntVec2> cell = board->hitCell(Vec2(wpcurr->x, wpcurr->y));
        TileScript* tile = cell ? board->getTile(cell->x, cell->y) : nullptr;
        if (tile && tile == board->SecretKeyTile()) {
            playSound(SoundManager::Effect::KeyTake);
            if (GameObject* key = tile->gameObject().find("secret_key"))
                GameObject::destroy(key);
            board->setSecretKeyTile(nullptr);
            if (::GameUI* ui = GameUI())
                ui->onSecretKeyClick(tile);
        }
    }

    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get())
            tile->setSortingOrder(TILE_SORTING_ORDER);
    mCaptured.clear();
    mCapturedLT = {};
    mCapturedRB = {};
    mFocusedTile = nullptr;
    mCurrentDragMode = DragMode::None;

    if (!mComplete && board->isComplete()) {
        if (mCurrentTessellation + 1 < static_cast<int32_t>(mTessellations.size())) {
            ++mCurrentTessellation;
            zoomInTessellation();
            if (::GameUI* ui = GameUI())
                if (::ProgressBar* bar = ui->ProgressBar())
                    bar->OnNextBossStep(mCurrentTessellation);
            playSound(SoundManager::Effect::BossStepComplete);
            // The finished board's seams pay nothing more.
            mLayoutShot.reset();
            return;
        }
        completeByPlay();
    }

    if (mLayoutShot) {
        if (moved) {
            const ::LayoutShot now(*board);
            const std::vector<int> joined = now.getDiff(*mLayoutShot, horizontal);
            if (joined.empty()) {
                playSound(SoundManager::Effect::TileEndTouch);
            } else {
                const int width = board->Width();
                const auto& tiles = board->Tiles();
                bool first = true;
                for (int i : joined) {
                    const size_t index = horizontal
                                             ? static_cast<size_t>(i)
                                             : static_cast<size_t>(i) * static_cast<size_t>(width);
                    TileScript* tile = index < tiles.size() ? tiles[index].get() : nullptr;
                    if (!tile)
                        continue;
                    if (horizontal)
                        verticalCoinBurst(tile->CurrentPosition().x);
                    else
                        horizontalCoinBurst(tile->CurrentPosition().y);
                    if (first) {
                        playSound(SoundManager::Effect::TileEndTouchWithCoins);
                        first = false;
                    }
                }
            }
        }
        mLayoutShot.reset();
    }

    startPointerCoroutine();

    if (Game::AgressiveAds) {
        AdPacing::Context context = adPacingContext();
        context.progress = GameUI() ? GameUI()->Progress() : 0.0f;
        context.touchLocked = TouchLocked();
        context.complete = mComplete;
        if (AdPacing::shouldShowInLevelInterstitial(context)) {
            showInterstitial("INTER_InLevel", nullptr);
            AdvertisementTime = 0.0f;
        }
    }
}

void GameScript::completeByPlay() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    playSound(picture && picture->IsBoss() ? SoundManager::Effect::BossLevelComplete
                                           : SoundManager::Effect::LevelComplete);
    mComplete = true;
    if (mTessellations.size() > 1)
        zoomOutTessellation();
    mCompleteTapCoroutine = startSequence(completeTapCoroutine(false));
    if (::GameUI* ui = GameUI())
        ui->onComplete();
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
    if (!board || !plane)
        return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool boss = picture && picture->IsBoss();
    // The seam between `line` and the next column (row), at the board's edge.
    const Vec3 at =
        vertical
            ? Vec3((board->getTargetPosition(line, 0).x + board->getTargetPosition(line + 1, 0).x) /
                       2.0f,
                   board->Offset().y, 0.0f)
            : Vec3(board->Offset().x,
                   (board->getTargetPosition(0, line).y + board->getTargetPosition(0, line + 1).y) /
                       2.0f,
                   0.0f);
    const char* glowPath =
        vertical
            ? (boss ? "particles/prefabs/GlowDot_Lens2_02" : "particles/prefabs/GlowDot_Lens1_02")
            : (boss ? "particles/prefabs/GlowDot_Lens2_01" : "particles/prefabs/GlowDot_Lens1_01");
    if (GameObject* glow = engine::instantiate(glowPath, &plane->transform())) {
        glow->transform().setLocalPosition(Vec3(at.x, at.y, -0.3f));
        GameObject::destroy(glow, 2.0f);
    }
    if (const TileScript* tile = vertical ? board->getTile(line, 0) : board->getTile(0, line)) {
        const int index = vertical ? tile->RightPosition().x : tile->RightPosition().y;
        if (board->hasSecretBonus(index, vertical)) {
            board->removeSecretBonus(index, vertical);
            ++mSecretBonusCounter;
        }
    }
    if (GameObject* coins = engine::instantiate(vertical ? "game/coin_vert_particles_pref"
                                                         : "game/coin_horz_particles_pref",
                                                &plane->transform()))
        coins->transform().setLocalPosition(at);
}

// ---------------------------------------------------------------------------------------------
// Completion

void GameScript::cheatComplete() {
    // A second skip, F1 after the last move or a late reward changes nothing.
    if (mComplete || mTessellations.empty())
        return;
    settleDrag();
    const bool flyingIn = mFlyInCoroutine.running();
    if (flyingIn)
        stopSequence(mFlyInCoroutine);
    for (TileScript* tile : allTiles()) {
        tile->finishFlight();
        tile->setCurrentPosition(tile->RightPosition());
        tile->updatePosition();
        if (flyingIn) {
            tile->transform().setLocalRotation(engine::Quat::identity());
            tile->show(true);
            tile->setSortingOrder(TILE_SORTING_ORDER);
        }
    }
    const int32_t last = static_cast<int32_t>(mTessellations.size()) - 1;
    while (mCurrentTessellation < last) {
        ++mCurrentTessellation;
        if (::GameUI* ui = GameUI())
            if (::ProgressBar* bar = ui->ProgressBar())
                bar->OnNextBossStep(mCurrentTessellation);
    }
    mComplete = true;
    if (mTessellations.size() > 1)
        zoomOutTessellation();
    mCompleteTapCoroutine = startSequence(completeTapCoroutine(true));
    if (::GameUI* ui = GameUI())
        ui->onComplete();
    stopPointerCoroutine();
}

engine::Task GameScript::completeTapCoroutine(bool skip) {
    co_await engine::wait(COMPLETE_PAUSE);
    handleCompleteTap(skip);
    mCompleteTapCoroutine.reset();
}

bool GameScript::progressBarActive() const {
    return Game::GuiExists;
}

void GameScript::handleCompleteTap(bool skip) {
    if (mEndingStarted)
        return;
    mEndingStarted = true;
    const engine::Camera* camera = Camera();
    if (camera && camera->orthographic()) {
        mPulseCoroutine = startSequence(pulseCoroutine());
    } else if (const SpecialMode::Level* special = SpecialMode::Inst().Current();
               special && !special->CameraFlyOut()) {
        if (special->EndLevelButton()) {
            if (::GameUI* ui = GameUI())
                ui->showSpecialEndLevelButton();
        } else {
            // The next special level, or the normal way on when the queue has ended.
            loadNextScene(true);
        }
        return;
    } else {
        triggerCamera("out");
        mPulseCoroutine = startSequence(pictureCompleteCoroutine(skip));
    }
    stopPointerCoroutine();
}

engine::Task GameScript::pictureCompleteCoroutine(bool skip) {
    if (mRewardGold)
        co_return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const int bonus = Game::Config() ? Game::Config()->BonusReward() : 0;
    const int32_t reward = (picture ? picture->Cost() : 0) + mSecretBonusCounter * bonus;
    mRewardGold = reward;

    const int level = Game::CurrentLevelIndex() + 1;
    for (const std::string& churn : mChurn.eventsAbove(Game::CurrentLevelMoves, level))
        Analytics::levelChurn(churn);
    Analytics::levelComplete(museumId(), collectionId(), levelId(), Game::CurrentLevelMoves, skip);

    if (GameObject* frame = mFinalFrame.get())
        frame->setActive(false);
    if (mTessellations.size() > 1)
        co_await engine::wait(1.5f);

    // The picture's own animation lifts the whole board off the easel.
    if (GameObject* location = mLocationObject.get())
        if (GameObject* pictureObject = location->find("picture"))
            if (engine::Collider* plane = mBackPlaneCollider.get())
                plane->transform().setParent(&pictureObject->transform(), true);

    if (progressBarActive())
        if (GameObject* spot = GameObject::findInScene("particles_boss_spot"))
            if (GameObject* particles =
                    engine::instantiate("particles/prefabs/Particles_boss", &spot->transform())) {
                particles->transform().setLocalPosition(Vec3::zero());
                particles->transform().setLocalRotation(engine::Quat::identity());
            }

    if (Game::Confetti) {
        static constexpr const char* SPOTS[3][3] = {
            {"confetti1_spot", "confetti2_spot", "confetti3_spot"},
            {"confetti2_spot", "confetti1_spot", "confetti3_spot"},
            {"confetti3_spot", "confetti2_spot", "confetti1_spot"}};
        const int r = engine::Random::shared().below(3);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                co_await engine::wait(0.25f);
            if (GameObject* spot = GameObject::findInScene(SPOTS[r][i]))
                launchSingleConfetti(spot->transform().position(), 2.0f);
        }
    }
    mPulseCoroutine.reset();

    SpecialMode& mode = SpecialMode::Inst();
    if (!progressBarActive() || mode.Enabled()) {
        if (const SpecialMode::Level* special = mode.Current()) {
            if (special->EndLevelButton()) {
                if (::GameUI* ui = GameUI())
                    ui->showSpecialEndLevelButton();
                co_return;
            }
            co_await engine::wait(1.0f);
            loadNextScene(true);
        } else {
            co_await engine::wait(3.0f);
            loadNextScene(false);
        }
        co_return;
    }

    if (::GameUI* ui = GameUI())
        ui->onRewardReady(reward);
    switch (AdPacing::squareAction(Game::LocalSessionLevelCounter, Game::NoAds,
                                   picture ? picture->IndexInWorld() : 0)) {
    case AdPacing::SquareAction::Fetch:
        Game::fetchSquare();
        break;
    case AdPacing::SquareAction::Show:
        if (engine::RectTransform* rect = mPlinkoraSquareRect.get())
            startSequence(PromoSquare::show(engine::Ref<GameScript>(this),
                                            engine::Ref<engine::RectTransform>(rect)));
        break;
    case AdPacing::SquareAction::None:
        break;
    }
}

engine::Task GameScript::pulseCoroutine() {
    if (GameObject* frame = mFinalFrame.get())
        frame->setActive(false);
    engine::Ref<GameScript> self(this);
    auto landed = engine::waitWhile([self] {
        const ::Tessellation* board = self ? self->Tessellation() : nullptr;
        return board && board->hasFlying();
    });
    co_await landed;

    GameObject* pulse = GameObject::create("pulse");
    pulse->transform().setPosition(mOrigin);
    mPulseObject = pulse;
    if (::Tessellation* board = Tessellation())
        for (const auto& ref : board->Tiles())
            if (TileScript* tile = ref.get())
                tile->transform().setParent(&pulse->transform(), true);

    float p = 0.0f;
    for (;;) {
        co_await engine::nextFrame();
        p = std::min(1.0f, p + engine::Time::deltaTime() * 1.75f);
        const float scale = 1.0f + 0.5f * std::sin(-p * engine::PI);
        if (GameObject* object = mPulseObject.get())
            object->transform().setLocalScale(Vec3(scale, scale, scale));
        if (p >= 1.0f)
            break;
    }
    co_await engine::nextFrame();
    mPulseCoroutine.reset();
    Analytics::levelComplete(museumId(), collectionId(), levelId(), 0, false);
    Game::User().CurrentMuseum().incProgress();
    Game::save();
    mFlyOutCoroutine = startSequence(flyOutCoroutine());
}

engine::Task GameScript::flyOutCoroutine() {
    if (GameObject* frame = mFinalFrame.get())
        frame->setActive(false);
    startSequence([](engine::Ref<GameScript> self) -> engine::Task {
        co_await engine::wait(1.1f);
        if (!self)
            co_return;
        if (GameFaderScript* fader = self->GameFader())
            fader->startShowing(0.0f, 1.0f, 1.0f);
        else if (::GameUI* ui = self->GameUI())
            ui->showFader(2.0f, 0.0f, 1.0f, true);
    }(engine::Ref<GameScript>(this)));
    if (Game::Confetti)
        mConfettiCoroutine = startSequence(confettiCoroutine());

    float p = 0.0f;
    for (;;) {
        co_await engine::nextFrame();
        p = std::min(1.0f, p + engine::Time::deltaTime() * 0.75f);
        if (GameObject* object = mPulseObject.get()) {
            const float scale = 1.0f + 4.0f * p;
            object->transform().setLocalScale(Vec3(scale, scale, scale));
        }
        if (::Tessellation* board = Tessellation())
            for (const auto& ref : board->Tiles())
                if (TileScript* tile = ref.get())
                    if (engine::Material* material = tile->Material())
                        material->setColor(engine::Color(1, 1, 1, 1.0f - p));
        if (p >= 1.0f)
            break;
    }
    auto confettiGone =
        engine::waitWhile([] { return !ConfettiScript::AliveConfetties().empty(); });
    co_await confettiGone;
    mFlyOutCoroutine.reset();
    if (!mSceneRequested) {
        mSceneRequested = true;
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
    }
}

engine::Task GameScript::confettiCoroutine() {
    const ::Tessellation* board = Tessellation();
    const Vec2 bounds = board ? board->GameBounds() : Vec2(GAME_BOUNDS_X, GAME_BOUNDS_Y);
    for (int i = 0; i < 3; ++i) {
        engine::Random& random = engine::Random::shared();
        const float x = random.range(-bounds.x / 2.0f, bounds.x / 2.0f);
        const float y = random.range(-bounds.y / 2.0f, bounds.y / 2.0f);
        launchSingleConfetti(Vec3(x, y, 0.0f), 1.0f);
        co_await engine::wait(0.25f);
    }
    mConfettiCoroutine.reset();
}

void GameScript::launchSingleConfetti(Vec3 worldPosition, float scale) {
    GameObject* confetti = engine::instantiate("game/confetti_pref");
    if (!confetti)
        return;
    GameObject::dontDestroyOnLoad(confetti);
    confetti->transform().setPosition(worldPosition);
    const float factor = engine::Random::shared().range(1.0f, 1.5f) * scale;
    confetti->transform().setLocalScale(confetti->transform().localScale() * factor);
    if (auto* renderer = confetti->getComponent<engine::BaseRenderer>())
        renderer->setSortingOrder(1001);
    if (GameObject* streamers = confetti->find("streamers"))
        if (auto* renderer = streamers->getComponent<engine::BaseRenderer>())
            renderer->setSortingOrder(1001);
    GameObject::destroy(confetti, 2.0f);
}

void GameScript::finishLevel(int32_t rewardGold) {
    if (mLevelFinished)
        return;
    mLevelFinished = true;
    Analytics::levelFinished(museumId(), collectionId(), levelId(), Game::CurrentLevelMoves);

    User& user = Game::User();
    User::Museum& museum = user.CurrentMuseum();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    const std::string id = collection ? collection->CollectionId() : std::string();
    const int selected = museum.getSelected(id);
    if (collection && selected >= 0 && selected < collection->PictureCount() &&
        collection->Fogged())
        museum.setFogged(id, selected, User::FoggedState::Unfogged);

    auto mainIncomplete = [&user] {
        const Config::MuseumDesc* main = Game::MainMuseumDesc();
        if (!main)
            return false;
        for (const auto& c : main->Collections())
            if (!user.MainMuseum().isComplete(c->CollectionId()))
                return true;
        return false;
    };
    if (mainIncomplete()) {
        if (selected == museum.getProgress(id)) {
            GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::Progress;
            museum.incProgress();
            if (!mainIncomplete())
                GameFinished = true;
        } else {
            GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::Replay;
        }
    }

    user.incGold(rewardGold);
    Game::EventLevelComplete.raise();
    Game::save();
    ++Game::LocalSessionLevelCounter;
}

void GameScript::showInterstitial(const std::string& place, std::function<void()> after) {
    Advertisement* ads = Advertisement::Impl();
    if (!ads) {
        if (after)
            after();
        return;
    }
    engine::Ref<GameScript> self(this);
    ads->Ad().showInterstitial(
        place,
        [self, after = std::move(after)](bool) {
            // The scene may have gone while the ad was up.
            if (self && after)
                after();
        },
        engine::Ref<engine::Object>(this));
}

AdPacing::Context GameScript::adPacingContext() const {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    AdPacing::Context context;
    context.advertisementTime = AdvertisementTime;
    context.interTimer = InterTimer();
    context.agressiveAds = Game::AgressiveAds;
    context.noAds = Game::NoAds;
    context.indexInWorld = picture ? picture->IndexInWorld() : 0;
    context.facadeExists = Advertisement::Impl() != nullptr;
    return context;
}

void GameScript::nextLevel(bool reloadMain, bool interstitial) {
    if (mLeaving)
        return;
    mLeaving = true;
    FromStatic = false;

    const AdPacing::Context context = adPacingContext();
    const bool show = interstitial && AdPacing::shouldShowEndLevelInterstitial(context);
    const bool reset = AdPacing::shouldResetAfterEndLevel(context);
    if (show)
        showInterstitial("INTER_EndLevel", [this, reloadMain] { loadNextScene(reloadMain); });
    if (reset)
        AdvertisementTime = 0.0f;
    if (!show)
        loadNextScene(reloadMain);
}

void GameScript::loadNextScene(bool reloadMain) {
    if (mSceneRequested)
        return;
    SpecialMode& mode = SpecialMode::Inst();
    if (mode.Enabled() && !mode.nextLevel()) {
        // The last special level's end button leads on from here.
        const SpecialMode::Level* special = mode.Current();
        if (special && special->EndLevelButton())
            return;
        // Without one the player would stay on a finished level.
        engine::Log::warning("special mode: the queue ended without an end button; "
                             "going on to the normal next scene");
        mode.leave();
        reloadMain = false;
    }
    mSceneRequested = true;
    std::string scene =
        reloadMain ? PlatformHelper::MainScene() : nextSceneName(Game::User().KeyCount());
    if (::GameUI* ui = GameUI(); ui && ui->FaderScript()) {
        startSequence(leaveCoroutine(std::move(scene)));
        return;
    }
    engine::SceneManager::loadScene(scene);
}

// A cut straight from the finished picture to the next scene's veil read as a flash; this
// lets the picture stand a moment and fades into the veil instead.
engine::Task GameScript::leaveCoroutine(std::string scene) {
    co_await engine::wait(LEAVE_HOLD);
    if (::GameUI* ui = GameUI())
        if (UIFaderScript* fader = ui->FaderScript()) {
            const engine::Color back = PlatformHelper::BackColor();
            fader->setColor(back.r, back.g, back.b);
            ui->showFader(LEAVE_FADE_SPEED, 0.0f, 1.0f, true);
        }
    co_await engine::wait(1.0f / LEAVE_FADE_SPEED);
    engine::SceneManager::loadScene(scene);
}

namespace {
const engine::StaticState::Registration registration{
    "GameScript", engine::StaticState::Stage::Values, [] {
        GameScript::AdvertisementTime = 0.0f;
        GameScript::mHandScale = 1000;
        GameScript::FromStatic = false;
        GameScript::GameFinished = false;
        GameScript::_interTimer = GameScript::DEFAULT_INTER_TIMER;
        GameScript::_interTimerAgressive = GameScript::DEFAULT_INTER_TIMER;
        GameScript::CustomTexture.reset();
    }};
} // namespace
