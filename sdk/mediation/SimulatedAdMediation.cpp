// The simulated ad mediation.
#include "sdk/mediation/SimulatedAdMediation.h"

#include "engine/core/Log.h"
#include "sdk/core/DialogOverlayScript.h"

using engine::Log;
using engine::logLine;

namespace sdk {

namespace {
// Imitates a mediation service with clock timers: one reports initialization, one answers late
// subscribers and one completes a load. Loads are accepted only after initialization, and
// readiness needs both steps done. The timer callbacks hold a weak reference to mAlive and do
// nothing once the object is gone.
constexpr const char* CONFIGURATION = "{\"simulated\":true}";
}

SimulatedAdMediation::SimulatedAdMediation(const ServiceSettings::Mediation& settings)
    : mSettings(settings), mAlive(std::make_shared<bool>(true)) {
    if (settings.rewardedAdUnit.empty())
        Log::info("mediation: no rewarded ad unit set (services.xml sets one); loads go unnamed");
    std::weak_ptr<bool> alive = mAlive;
    // Milliseconds become seconds, so 1500 gives 1.5. Even a delay of 0 waits for a later frame,
    // which leaves the creator time to subscribe first.
    mInitTimer = ServiceClock::after(static_cast<float>(settings.initializedAfterMs) / 1000.0f,
                                     [this, alive] {
                                         if (!alive.expired())
                                             initializeNow();
                                     });
}

SimulatedAdMediation::~SimulatedAdMediation() {
    *mAlive = false;
    // Ids count from 1, so zero marks a timer that is not pending.
    for (auto id : {mInitTimer, mLateTimer, mLoadTimer})
        if (id)
            ServiceClock::cancel(id);
}

void SimulatedAdMediation::verbose(const std::string& line) const {
    if (mVerbose)
        Log::info(logLine("mediation: ", line));
}

void SimulatedAdMediation::initializeNow() {
    mInitTimer = 0;
    // Set before the raise, so handlers may already start a load. A handler that subscribes during
    // the raise goes to mLate and is not dropped by the clear() below.
    mInitialized = true;
    verbose("initialized");
    mInitializedEvent.raise(CONFIGURATION);
    mInitializedEvent.clear(); // initialization is reported once
}

engine::Connection SimulatedAdMediation::subscribeInitialized(Initialized handler) {
    auto forward = [handler = std::move(handler)](const std::string& c) {
        if (handler)
            handler(c);
    };
    // Before initialization the handler waits for the real report; afterwards that event will not
    // be raised again, so mLate delivers the same configuration a frame later.
    if (!mInitialized)
        return mInitializedEvent.subscribe(std::move(forward));
    engine::Connection c = mLate.subscribe(std::move(forward));
    // Late subscribers of the same frame share one timer.
    if (!mLateTimer) {
        std::weak_ptr<bool> alive = mAlive;
        mLateTimer = ServiceClock::nextFrame([this, alive] {
            if (alive.expired())
                return;
            mLateTimer = 0;
            mLate.raise(CONFIGURATION);
            mLate.clear();
        });
    }
    return c;
}

bool SimulatedAdMediation::isRewardedAdReady(const std::string& adUnit) {
    if (adUnit != mSettings.rewardedAdUnit) {
        verbose("unknown ad unit asked for readiness");
        return false;
    }
    // A finished load is not reported by an event; callers have to ask here.
    return mInitialized && mRewardedReady;
}

void SimulatedAdMediation::loadRewardedAd(const std::string& adUnit) {
    if (adUnit != mSettings.rewardedAdUnit) {
        Log::warning("mediation: load of an unknown rewarded ad unit ignored");
        return;
    }
    if (!mInitialized) {
        verbose("load before initialization ignored");
        return;
    }
    // Repeated requests are harmless: while a load runs or the unit is ready, no second timer
    // starts.
    if (mRewardedReady || mLoading)
        return;
    mLoading = true;
    verbose("loading the rewarded ad unit");
    std::weak_ptr<bool> alive = mAlive;
    mLoadTimer = ServiceClock::after(static_cast<float>(mSettings.rewardedReadyAfterMs) / 1000.0f,
                                     [this, alive] {
                                         if (alive.expired())
                                             return;
                                         mLoadTimer = 0;
                                         mLoading = false;
                                         mRewardedReady = true;
                                         verbose("rewarded ad unit ready");
                                     });
}

void SimulatedAdMediation::showMediationDebugger() {
    // The name identifies the open dialog, so a second request does not stack another one; it must
    // match desc.name below.
    if (DialogOverlayScript::find("mediation_debugger"))
        return;
    DialogOverlayScript::Desc desc;
    desc.name = "mediation_debugger";
    desc.title = "Mediation debugger";
    // The text is put together once, at opening, and shows the state of that moment.
    desc.body = logLine("Initialized: ", mInitialized ? "yes" : "no", "\nRewarded ad unit: ",
                        mRewardedReady ? "ready" : (mLoading ? "loading" : "not loaded"),
                        "\nInitialization delay: ", mSettings.initializedAfterMs,
                        " ms\nRewarded load delay: ", mSettings.rewardedReadyAfterMs, " ms");
    desc.buttons = {"Close"};
    desc.fullScreen = true;
    DialogOverlayScript::open(desc, nullptr);
}

} // namespace sdk
