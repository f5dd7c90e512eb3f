// The start-up sequence of the bootstrap scene.
#include "game/startup/InitScript.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/SoundManager.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/services/AbTestAnalytics.h"
#include "game/services/Analytics.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/HousePromotions.h"
#include "game/services/PlinkoraSDK.h"
#include "game/startup/GdprScript.h"
#include "sdk/Services.h"
#include "sdk/mediation/AdMediation.h"

using engine::Log;

namespace {
// The mediation's "initialized" report may come long after this scene has gone (a quick
// consent answer, a slow network); the banner and the rewarded preload wait for it, so the
// subscription lasts for the process.
engine::Connection& adSdkInitialized() {
    static engine::Connection connection;
    return connection;
}

const engine::StaticState::Registration registration{
    "InitScript", engine::StaticState::Stage::Owners, [] { adSdkInitialized().disconnect(); }};
} // namespace

bool InitScript::isNewGame() {
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    const Config::CollectionDesc* current = Game::CurrentCollectionDesc();
    if (!main || !museum || !current || museum->Collections().empty())
        return false;
    User::Museum& mainProgress = Game::User().MainMuseum();
    bool somethingLeft = false;
    for (const auto& collection : main->Collections())
        if (collection && !mainProgress.isComplete(collection->CollectionId())) {
            somethingLeft = true;
            break;
        }
    const std::string& id = current->CollectionId();
    return somethingLeft && museum->Collections().front().get() == current &&
           Game::User().CurrentMuseum().getProgress(id) == 0;
}

const char* InitScript::firstSceneName() {
    return isNewGame() ? PlatformHelper::MainScene() : "gallery";
}

void InitScript::onCreate() {
    sdk::AdMediation& mediation = sdk::Services::adMediation();
    mediation.setVerboseLogging(true);
    adSdkInitialized() = mediation.subscribeInitialized(
        [](const std::string& configuration) { Game::onAdSdkInitialized(configuration); });
    // Read before anything of this start can write to the data folder.
    mConsentDue = GdprScript::consentDue();
}

void InitScript::start() {
    startSequence(startup());
}

engine::Task InitScript::startup() {
    Log::info("ITEST: launched");
    SoundManager::Initialize(false);
    // The save file's sound switch wins over the default above.
    Game::checkInit();
    Game::SessionStarted = true;
    Analytics::initAnalytics();
    if (AbTestAnalytics* abTest = AbTestAnalytics::Instance())
        abTest->Init();
    else
        Log::warning("init: no A/B test component in the bootstrap scene; no group this run");
    Log::info("ITEST: initialized");

    mNewGame = isNewGame();
    // A new game opens on its first picture: its decode runs on a worker while the waits
    // below pass, and the level takes it when it builds its board.
    if (mNewGame)
        if (const Config::PictureDesc* picture = Game::CurrentPictureDesc())
            TextureLoader::prefetch(picture->Path());
    HousePromotions::install();
    Log::info("ITEST: showing cp interstitial");
    PlinkoraSDK::CrossPromo().ShowInterstitial();
    // A named task: g++ 12 destroys a temporary inside a co_await expression twice.
    engine::Task load = loadSequence();
    co_await load;
}

engine::Task InitScript::loadSequence() {
    // The consent screen takes the first scene's place; it leads on to the same scene.
    const std::string launch =
        mConsentDue ? GdprScript::SCENE : (mNewGame ? PlatformHelper::MainScene() : "gallery");
    Log::info("ITEST: loading");
    Log::info("ITEST: show interstitial");
    // The waits are the flow's own; the first scene's images, programs and faces are made
    // ready in them, so its first frame does not have to.
    mPreload.begin(launch);
    mPreloading = startSequence(preloadSequence());
    co_await engine::wait(LOAD_STEP_WAIT);
    Log::info("ITEST: initialized");
    co_await engine::wait(LOAD_STEP_WAIT);
    Log::info("ITEST: launching");
    // Whatever is not ready yet is left to the scene's own build.
    stopSequence(mPreloading);
    mLaunchScene = launch;
    engine::SceneManager::loadScene(mLaunchScene, engine::SceneManager::LoadMode::Additive);
    // The scene is built at the end of this frame and holds what it uses from then on.
    co_await engine::nextFrame();
    mPreload.release();
}

engine::Task InitScript::preloadSequence() {
    while (!mPreload.step(PRELOAD_MS_PER_FRAME))
        co_await engine::nextFrame();
}
