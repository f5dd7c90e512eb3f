// The advertising service of the publisher's SDK as the game calls it. Every show request
// answers exactly once (see CompletionGuard); the rest is passed to the installed stand-in.
#pragma once

#include <functional>
#include <string>

class AdvertisementManager {
  public:
    using Done = std::function<void(bool)>;

    bool IsInterstitialAvailable();
    void ShowInterstitial(const std::string& place, Done onDone);
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo(const std::string& place, Done onDone);
    void ShowBanner();
    void HideBanner();
    void ShowTestSuite();

    // How long a show may go unanswered before it counts as failed. Long enough for a video
    // and a player who takes a while to close it.
    static constexpr float WATCHDOG_SECONDS = 180.0f;
};
