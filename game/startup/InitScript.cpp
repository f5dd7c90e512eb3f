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
    HousePromotions::install();
    Log::info("ITEST: showing cp interstitial");
    PlinkoraSDK::CrossPromo().ShowInterstitial();
    // A named task: g++ 12 destroys a temporary inside a co_await expression twice.
    engine::Task load = loadSequence();
    co_await load;
}

engine::Task InitScript::loadSequence() {
    Log::info("ITEST: loading");
    Log::info("ITEST: show interstitial");
    co_await engine::wait(LOAD_STEP_WAIT);
    Log::info("ITEST: initialized");
    co_await engine::wait(LOAD_STEP_WAIT);
    Log::info("ITEST: launching");
    // The consent screen takes the first scene's place; it leads on to the same scene.
    mLaunchScene =
        mConsentDue ? GdprScript::SCENE : (mNewGame ? PlatformHelper::MainScene() : "gallery");
    engine::SceneManager::loadScene(mLaunchScene, engine::SceneManager::LoadMode::Additive);
}
