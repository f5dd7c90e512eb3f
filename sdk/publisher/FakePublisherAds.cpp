// The scripted publisher advertising.
#include "sdk/publisher/FakePublisherAds.h"

namespace sdk {

// Scripts ad answers for tests. Each public call is recorded first; the two show methods then pass
// their callback to answerShow, which picks a result and hands it to mDelivery, where the moment
// of the answer is decided. The availability flags are only reported, so a show can succeed while
// its flag is false.
bool FakePublisherAds::isInterstitialAvailable() {
    mCalls.add("IsInterstitialAvailable");
    return interstitialAvailable;
}

bool FakePublisherAds::isRewardedVideoAvailable() {
    mCalls.add("IsRewardedVideoAvailable");
    return rewardedAvailable;
}

void FakePublisherAds::showInterstitial(const std::string& place, Done onDone) {
    mCalls.add("ShowInterstitial", {place});
    answerShow("interstitial " + place, std::move(onDone));
}

void FakePublisherAds::showRewardedVideo(const std::string& place, Done onDone) {
    mCalls.add("ShowRewardedVideo", {place});
    answerShow("rewarded " + place, std::move(onDone));
}

void FakePublisherAds::answerShow(const std::string& what, Done onDone) {
    bool result = defaultResult;
    // The queued result is used up even when the answer is Never, so later shows keep their place
    // in the script.
    if (!results.empty()) {
        result = results.front();
        results.pop_front();
    }
    if (answer == Answer::Never)
        return;
    const int times = answer == Answer::Twice ? 2 : 1;
    for (int i = 0; i < times; ++i)
        mDelivery.deliver(what, [onDone, result, i] {
            // With Twice and a scripted true, the callback gets true and then false.
            if (onDone)
                onDone(i == 0 ? result : !result); // a second answer that contradicts the first
        });
}

void FakePublisherAds::showBanner() {
    mCalls.add("ShowBanner");
    mBanner = true;
}

void FakePublisherAds::hideBanner() {
    mCalls.add("HideBanner");
    mBanner = false;
}

void FakePublisherAds::showTestSuite() {
    mCalls.add("ShowTestSuite");
}

} // namespace sdk
