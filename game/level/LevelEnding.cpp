// The ending sequences, the one record of a level's result, and leaving the scene.
#include "game/level/LevelEnding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/PicturePackages.h"
#include "game/core/PlatformHelper.h"
#include "game/core/User.h"
#include "game/gallery/GalleryScript.h"
#include "game/level/GameFaderScript.h"
#include "game/level/GameScript.h"
#include "game/level/LevelAds.h"
#include "game/level/SpecialMode.h"
#include "game/level/TileScript.h"
#include "game/level/fx/ConfettiScript.h"
#include "game/level/hud/GameUI.h"
#include "game/services/Analytics.h"
#include "game/ui/UIFaderScript.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Phases are compared by their order, so a step may jump ahead but never back. From Complete,
// advance(Recorded) succeeds, and a later advance(Presenting) then answers false.
bool LevelEnding::advance(Phase next) {
    if (mPhase >= next)
        return false;
    mPhase = next;
    return true;
}

// With 2 keys the answer is "gallery", with 3 or more it is "chests".
const char* LevelEnding::nextSceneName(int keyCount) {
    return keyCount < KEY_COUNT_FOR_CHESTS ? "gallery" : "chests";
}

// The phase is not moved here. handleCompleteTap moves it to Presenting once the pause has run
// out.
void LevelEnding::startCompletePause(bool skip) {
    mCompleteTapCoroutine = mLevel.startSequence(completeTapCoroutine(skip));
}

// If handleCompleteTap was already called during the pause, the call made here is refused by its
// phase check, so the presentation starts once.
engine::Task LevelEnding::completeTapCoroutine(bool skip) {
    co_await engine::wait(COMPLETE_PAUSE);
    handleCompleteTap(skip);
    mCompleteTapCoroutine.reset();
}

// Chooses one of three endings: the pulse for a flat camera, a direct way on for a special level
// whose camera does not fly out, and otherwise the camera's "out" trigger with the full picture
// presentation.
void LevelEnding::handleCompleteTap(bool skip) {
    if (!advance(Phase::Presenting))
        return;
    // A missing camera counts as not flat and falls through to the other two endings.
    const engine::Camera* camera = mLevel.Camera();
    if (camera && camera->orthographic()) {
        mPulseCoroutine = mLevel.startSequence(pulseCoroutine());
    } else if (const SpecialMode::Level* special = SpecialMode::Inst().Current();
               special && !special->CameraFlyOut()) {
        if (special->EndLevelButton()) {
            mLevel.Events().SpecialEndReached.raise();
        } else {
            // The next special level, or the normal way on when the queue has ended.
            loadNextScene(true);
        }
        // This way out skips the stopPointerCoroutine call below, which the two presented endings
        // both reach.
        return;
    } else {
        mLevel.triggerCamera("out");
        mPulseCoroutine = mLevel.startSequence(pictureCompleteCoroutine(skip));
    }
    mLevel.stopPointerCoroutine();
}

// Computes the reward, reports the level and runs the show, then hands the reward to the HUD or
// leaves by itself. It does not record the result; finishLevel does that later with the final
// reward.
engine::Task LevelEnding::pictureCompleteCoroutine(bool skip) {
    // A reward already set means the presentation has run. It is stored below before the first
    // wait, so a second run started during the show also stops here.
    if (mRewardGold)
        co_return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const int bonus = Game::Config() ? Game::Config()->BonusReward() : 0;
    // A picture costing 50 with two secret bonuses at 10 each gives 50 + 2 * 10 = 70. Without a
    // picture or a config that part counts as 0.
    const int32_t reward = (picture ? picture->Cost() : 0) + mLevel.SecretBonusCounter() * bonus;
    mRewardGold = reward;

    // The index counts from zero, while the churn check is given a level number that counts from
    // one.
    const int level = Game::CurrentLevelIndex() + 1;
    for (const std::string& churn : mLevel.Churn().eventsAbove(Game::CurrentLevelMoves, level))
        Analytics::levelChurn(churn);
    Analytics::levelComplete(Analytics::museumId(), Analytics::collectionId(), Analytics::levelId(),
                             Game::CurrentLevelMoves, skip);

    if (GameObject* frame = mLevel.FinalFrame())
        frame->setActive(false);
    if (mLevel.Tessellations().size() > 1)
        co_await engine::wait(1.5f);

    // The picture's own animation lifts the whole board off the easel.
    if (GameObject* location = mLevel.LocationObject())
        if (GameObject* pictureObject = location->find("picture"))
            if (engine::Collider* plane = mLevel.BackPlaneCollider())
                plane->transform().setParent(&pictureObject->transform(), true);

    if (Game::GuiExists)
        if (GameObject* spot = GameObject::findInScene("particles_boss_spot"))
            if (GameObject* particles =
                    engine::instantiate("particles/prefabs/Particles_boss", &spot->transform())) {
                // The local position and rotation are cleared so that the particles sit exactly on
                // their spot and turn with it.
                particles->transform().setLocalPosition(Vec3::zero());
                particles->transform().setLocalRotation(engine::Quat::identity());
            }

    if (Game::Confetti) {
        // Each row begins at a different spot, so the random row decides where the confetti
        // starts. Row 1 fires at spots 2, 1, 3.
        static constexpr const char* SPOTS[3][3] = {
            {"confetti1_spot", "confetti2_spot", "confetti3_spot"},
            {"confetti2_spot", "confetti1_spot", "confetti3_spot"},
            {"confetti3_spot", "confetti2_spot", "confetti1_spot"}};
        const int r = engine::Random::shared().below(3);
        for (int i = 0; i < 3; ++i) {
            // The wait stands only between launches: the first goes off at once and the third half
            // a second later.
            if (i > 0)
                co_await engine::wait(0.25f);
            if (GameObject* spot = GameObject::findInScene(SPOTS[r][i]))
                launchSingleConfetti(spot->transform().position(), 2.0f);
        }
    }
    // running() reads this handle. It is let go here, although the coroutine itself still has the
    // way on or the reward to deal with.
    mPulseCoroutine.reset();

    SpecialMode& mode = SpecialMode::Inst();
    // Without a GUI, or in special mode, no reward is raised, so the level must find its own way
    // on: through the end button's event, or to the next scene after a short wait.
    if (!Game::GuiExists || mode.Enabled()) {
        if (const SpecialMode::Level* special = mode.Current()) {
            if (special->EndLevelButton()) {
                mLevel.Events().SpecialEndReached.raise();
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

    // The browser game's windows come in a package after the first screen: the reward window
    // waits for it rather than never opening.
    if (PicturePackages::stillComing(PicturePackages::REST)) {
        engine::Log::info("level: the reward waits for the rest of the game's files");
        co_await engine::waitUntil(
            [] { return !PicturePackages::stillComing(PicturePackages::REST); });
    }
    // Raised after the show and after any package wait, with the same amount that RewardGold()
    // gives.
    mLevel.Events().RewardReady.raise(reward);
    LevelAds::presentSquare(mLevel);
}

// The flat ending: waits for the tiles to land, shrinks and restores the board once, records the
// result and starts the fly-out.
engine::Task LevelEnding::pulseCoroutine() {
    if (GameObject* frame = mLevel.FinalFrame())
        frame->setActive(false);
    // The condition below is polled on later frames, so it holds a Ref instead of a plain pointer.
    // If the level or its board is gone, it answers false and the wait ends.
    engine::Ref<GameScript> self(&mLevel);
    auto landed = engine::waitWhile([self] {
        const ::Tessellation* board = self ? self->Tessellation() : nullptr;
        return board && board->hasFlying();
    });
    co_await landed;

    // The tiles are hung under one new object at the level's origin, so that scaling this object
    // scales the whole board about that point. The fly-out uses the same object again.
    GameObject* pulse = GameObject::create("pulse");
    pulse->transform().setPosition(mLevel.Origin());
    mPulseObject = pulse;
    if (::Tessellation* board = mLevel.Tessellation())
        for (const auto& ref : board->Tiles())
            if (TileScript* tile = ref.get())
                tile->transform().setParent(&pulse->transform(), true);

    float p = 0.0f;
    for (;;) {
        co_await engine::nextFrame();
        // The progress grows by 1.75 a second, so the pulse lasts about 0.57 seconds. The clamp
        // makes the last step land on exactly 1, whatever the frame time.
        p = std::min(1.0f, p + engine::Time::deltaTime() * 1.75f);
        // The sine is negative here, so the board shrinks first: scale 1 at p = 0, 0.5 at p = 0.5,
        // and back to 1 at p = 1.
        const float scale = 1.0f + 0.5f * std::sin(-p * engine::PI);
        if (GameObject* object = mPulseObject.get())
            object->transform().setLocalScale(Vec3(scale, scale, scale));
        if (p >= 1.0f)
            break;
    }
    co_await engine::nextFrame();
    mPulseCoroutine.reset();
    Analytics::levelComplete(Analytics::museumId(), Analytics::collectionId(), Analytics::levelId(),
                             0, false);
    // Only the first to reach Recorded writes the result. The returned value is not needed,
    // because a flat result always answers false.
    if (advance(Phase::Recorded))
        recordResult({true, 0, false});
    mFlyOutCoroutine = mLevel.startSequence(flyOutCoroutine());
}

// Enlarges and fades the board while a separate sequence darkens the screen, then waits for the
// confetti before it asks for the main scene.
engine::Task LevelEnding::flyOutCoroutine() {
    if (GameObject* frame = mLevel.FinalFrame())
        frame->setActive(false);
    // The level goes in as a parameter, not as a capture: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda before the wait is over. The
    // Ref is tested again after the wait because the level may be gone by then.
    mLevel.startSequence([](engine::Ref<GameScript> self) -> engine::Task {
        co_await engine::wait(1.1f);
        if (!self)
            co_return;
        if (GameFaderScript* fader = self->GameFader())
            fader->startShowing(0.0f, 1.0f, 1.0f);
        else if (::GameUI* ui = self->GameUI())
            ui->showFader(2.0f, 0.0f, 1.0f, true);
    }(engine::Ref<GameScript>(&mLevel)));
    if (Game::Confetti)
        mConfettiCoroutine = mLevel.startSequence(confettiCoroutine());

    float p = 0.0f;
    for (;;) {
        co_await engine::nextFrame();
        // At 0.75 a second the flight takes about 1.33 seconds, so the fader started after 1.1
        // seconds sets in shortly before the tiles have vanished.
        p = std::min(1.0f, p + engine::Time::deltaTime() * 0.75f);
        if (GameObject* object = mPulseObject.get()) {
            // The scale runs from 1 to 5 while the tiles' alpha runs from 1 to 0. Halfway, at p =
            // 0.5, the board is three times its size and half transparent.
            const float scale = 1.0f + 4.0f * p;
            object->transform().setLocalScale(Vec3(scale, scale, scale));
        }
        if (::Tessellation* board = mLevel.Tessellation())
            for (const auto& ref : board->Tiles())
                if (TileScript* tile = ref.get())
                    if (engine::Material* material = tile->Material())
                        material->setColor(engine::Color(1, 1, 1, 1.0f - p));
        if (p >= 1.0f)
            break;
    }
    // The list belongs to the confetti class, not to this ending, so confetti launched elsewhere
    // also holds the scene back.
    auto confettiGone =
        engine::waitWhile([] { return !ConfettiScript::AliveConfetties().empty(); });
    co_await confettiGone;
    mFlyOutCoroutine.reset();
    // Another path may have asked for a scene during the flight. In that case this one loads
    // nothing.
    if (advance(Phase::SceneRequested))
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
}

// Launches three confetti at random points within the board's bounds, a quarter of a second apart.
// The bounds are centred on zero, so a width of 10 gives x from -5 to 5. Without a board the
// level's default bounds are used.
engine::Task LevelEnding::confettiCoroutine() {
    const ::Tessellation* board = mLevel.Tessellation();
    const Vec2 bounds =
        board ? board->GameBounds() : Vec2(GameScript::GAME_BOUNDS_X, GameScript::GAME_BOUNDS_Y);
    for (int i = 0; i < 3; ++i) {
        engine::Random& random = engine::Random::shared();
        const float x = random.range(-bounds.x / 2.0f, bounds.x / 2.0f);
        const float y = random.range(-bounds.y / 2.0f, bounds.y / 2.0f);
        launchSingleConfetti(Vec3(x, y, 0.0f), 1.0f);
        co_await engine::wait(0.25f);
    }
    mConfettiCoroutine.reset();
}

// Does nothing if the template cannot be made. The confetti outlives a scene change and is removed
// by its own two-second timer, so leaving the level does not cut it short.
void LevelEnding::launchSingleConfetti(Vec3 worldPosition, float scale) {
    GameObject* confetti = engine::instantiate("game/confetti_pref");
    if (!confetti)
        return;
    GameObject::dontDestroyOnLoad(confetti);
    confetti->transform().setPosition(worldPosition);
    // The random factor is multiplied by the caller's scale: with 2 the confetti becomes 2 to 3
    // times the template's size.
    const float factor = engine::Random::shared().range(1.0f, 1.5f) * scale;
    confetti->transform().setLocalScale(confetti->transform().localScale() * factor);
    if (auto* renderer = confetti->getComponent<engine::BaseRenderer>())
        renderer->setSortingOrder(1001);
    // The streamers have a renderer of their own, so they need the same sorting order as the root
    // to be drawn in the same layer.
    if (GameObject* streamers = confetti->find("streamers"))
        if (auto* renderer = streamers->getComponent<engine::BaseRenderer>())
            renderer->setSortingOrder(1001);
    GameObject::destroy(confetti, 2.0f);
}

// The first caller's reward and gift count, and later calls change nothing. It must come before
// nextLevel: once the phase is Leaving, a result is no longer recorded.
void LevelEnding::finishLevel(int32_t rewardGold, bool giftOpened) {
    if (!advance(Phase::Recorded))
        return;
    if (recordResult({false, rewardGold, giftOpened}))
        GameScript::GameFinished = true;
}

// The order matters: whether this is a first completion is read before the progress is raised, and
// the gift's museum change comes last, because the steps before it work on the museum just played.
bool LevelEnding::recordResult(const Result& result) {
    User& user = Game::User();
    User::Museum& museum = user.CurrentMuseum();
    if (result.flat) {
        museum.incProgress();
        Game::save();
        return false;
    }

    // A first completion of a main-museum picture (the collection's next one to restore)
    // raises the player's level.
    const std::string currentCollection = user.CurrentCollectionId();
    // Selected 4 with progress 4 is a first completion; selected 2 with progress 4 is a replay and
    // leaves the player's level alone.
    if (museum.getSelected(currentCollection) == museum.getProgress(currentCollection) &&
        user.CurrentMuseumId() == Config::MAIN_MUSEUM)
        user.incTotalProgress();

    Analytics::levelFinished(Analytics::museumId(), Analytics::collectionId(), Analytics::levelId(),
                             Game::CurrentLevelMoves);

    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    const std::string id = collection ? collection->CollectionId() : std::string();
    const int selected = museum.getSelected(id);
    // A missing collection or an index outside its pictures is skipped, as is a collection without
    // fog.
    if (collection && selected >= 0 && selected < collection->PictureCount() &&
        collection->Fogged())
        museum.setFogged(id, selected, User::FoggedState::Unfogged);

    // Answers true as soon as one main collection is not complete. Without a main museum it
    // answers false, so the progress block below is skipped.
    auto mainIncomplete = [&user] {
        const Config::MuseumDesc* main = Game::MainMuseumDesc();
        if (!main)
            return false;
        for (const auto& c : main->Collections())
            if (!user.MainMuseum().isComplete(c->CollectionId()))
                return true;
        return false;
    };
    bool gameFinished = false;
    // Once the main museum is complete, neither the progress nor the gallery's finish mode is
    // touched here.
    if (mainIncomplete()) {
        if (selected == museum.getProgress(id)) {
            GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::Progress;
            museum.incProgress();
            // Asked again after the progress has been raised: the answer is true only if this very
            // picture completed the last open collection.
            gameFinished = !mainIncomplete();
        } else {
            GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::Replay;
        }
    }

    // Gold is paid for replays too. It is added before the event, so listeners already find the
    // new amount.
    user.incGold(result.rewardGold);
    Game::EventLevelComplete.raise();
    Game::save();
    ++Game::LocalSessionLevelCounter;

    if (result.giftOpened) {
        // The gift's secret picture is opened and selected, so it is the next one played.
        User::Museum& secret = user.SecretMuseum();
        const std::string secretCollection = secret.getCurrentCollectionId();
        const int index = secret.getFirstFogged(secretCollection, false);
        // -1 means that no secret picture was found to open. The player then stays in the current
        // museum and no second save is needed.
        if (index != -1) {
            user.setCurrentMuseumId(Config::SECRET_MUSEUM);
            secret.setFogged(secretCollection, index, User::FoggedState::Opened);
            secret.setSelected(secretCollection, index);
            Game::save();
        }
    }
    return gameFinished;
}

// A second tap is stopped by the phase. The next scene is loaded from the callback given to the
// ads, so this object must still exist when it is called.
void LevelEnding::nextLevel(bool reloadMain, bool interstitial) {
    if (!advance(Phase::Leaving))
        return;
    GameScript::FromStatic = false;

    mLevel.Ads().leaveLevel(interstitial, [this, reloadMain] { loadNextScene(reloadMain); });
}

// Tests the phase instead of calling advance, because the end-button case below returns without a
// scene and must leave the phase as it was.
void LevelEnding::loadNextScene(bool reloadMain) {
    if (mPhase >= Phase::SceneRequested)
        return;
    SpecialMode& mode = SpecialMode::Inst();
    // nextLevel() is called only in special mode and moves the queue on. When it succeeds, the
    // given reloadMain is kept and decides the scene.
    if (mode.Enabled() && !mode.nextLevel()) {
        // The last special level's end button leads on from here.
        const SpecialMode::Level* special = mode.Current();
        if (special && special->EndLevelButton())
            return;
        // Without one the player would stay on a finished level.
        engine::Log::warning("special mode: the queue ended without an end button; "
                             "going on to the normal next scene");
        // The special mode is left and the reload dropped, so the scene is chosen by the player's
        // key count.
        mode.leave();
        reloadMain = false;
    }
    mPhase = Phase::SceneRequested;
    std::string scene =
        reloadMain ? PlatformHelper::MainScene() : nextSceneName(Game::User().KeyCount());
    // With a fader the scene is left through leaveCoroutine, otherwise it is loaded at once. The
    // phase is already SceneRequested, so no second request can start during the fade.
    if (::GameUI* ui = mLevel.GameUI(); ui && ui->FaderScript()) {
        mLevel.startSequence(leaveCoroutine(std::move(scene)));
        return;
    }
    engine::SceneManager::loadScene(scene);
}

// A cut straight from the finished picture to the next scene's veil read as a flash; this
// lets the picture stand a moment and fades into the veil instead.
engine::Task LevelEnding::leaveCoroutine(std::string scene) {
    // With the hold of 0.5 seconds and a fade of 1 / 2.5 = 0.4 seconds, the next scene is asked
    // for after about 0.9 seconds, or later if the gallery's art is awaited.
    co_await engine::wait(LEAVE_HOLD);
    if (::GameUI* ui = mLevel.GameUI())
        if (UIFaderScript* fader = ui->FaderScript()) {
            // The veil takes the platform's back colour before it is shown, so the fade never
            // starts in another colour.
            const engine::Color back = PlatformHelper::BackColor();
            fader->setColor(back.r, back.g, back.b);
            ui->showFader(LEAVE_FADE_SPEED, 0.0f, 1.0f, true);
        }
    co_await engine::wait(1.0f / LEAVE_FADE_SPEED);
    // The browser game's gallery art may still be on its way: the gallery is built once with
    // what is there, so it waits behind the veil rather than go without its walls.
    if (scene == "gallery" && PicturePackages::stillComing(PicturePackages::GALLERY)) {
        engine::Log::info("level: the gallery waits for its art");
        co_await engine::waitUntil(
            [] { return !PicturePackages::stillComing(PicturePackages::GALLERY); });
    }
    engine::SceneManager::loadScene(scene);
}
