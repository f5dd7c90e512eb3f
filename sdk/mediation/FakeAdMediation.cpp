// The scripted ad mediation.
#include "sdk/mediation/FakeAdMediation.h"

namespace sdk {

// Records each interface call by name and leaves the outcome to the test, through the public ready
// flag and reportInitialized().
void FakeAdMediation::setVerboseLogging(bool enabled) {
    mCalls.add("SetVerboseLogging", {enabled ? "true" : "false"});
}

engine::Connection FakeAdMediation::subscribeInitialized(Initialized handler) {
    mCalls.add("SubscribeInitialized");
    // The wrapper lets a test subscribe an empty handler without a failing call.
    return mInitializedEvent.subscribe([handler = std::move(handler)](const std::string& c) {
        if (handler)
            handler(c);
    });
}

bool FakeAdMediation::isRewardedAdReady(const std::string& adUnit) {
    mCalls.add("IsRewardedAdReady", {adUnit});
    return rewardedReady;
}

void FakeAdMediation::loadRewardedAd(const std::string& adUnit) {
    mCalls.add("LoadRewardedAd", {adUnit});
}

void FakeAdMediation::showMediationDebugger() {
    mCalls.add("ShowMediationDebugger");
}

void FakeAdMediation::reportInitialized(const std::string& configuration) {
    // Set before the event is raised, so a handler that asks isInitialized() gets true.
    mInitialized = true;
    mInitializedEvent.raise(configuration);
}

} // namespace sdk
