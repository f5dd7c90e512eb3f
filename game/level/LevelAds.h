// The level's side of advertising, over the pacing rules of `AdPacing`: the intervals read
// from the remote configuration, the banner at the start, the in-level interstitial of
// aggressive ads after a move, the end-of-level interstitial, and the cross-promotion square
// when the reward is ready. The interval clock (`GameScript::AdvertisementTime`) survives
// scene loads.
#pragma once

#include "game/services/AdPacing.h"

#include <functional>
#include <string>

class GameScript;

class LevelAds {
  public:
    explicit LevelAds(GameScript& level) : mLevel(level) {}

    // The interval in force: the aggressive one when aggressive ads are on.
    static float InterTimer();
    // "inter_timer" and "inter_timer2", logged with the whole remote configuration.
    static void readInterTimers();
    // Advertising starts and the banner comes up once the mediation is ready.
    void start();

    // What the pacing rules read, as this level stands now.
    AdPacing::Context context() const;
    // Shows an interstitial; `after` runs when it has finished, while the level still lives.
    void showInterstitial(const std::string& place, std::function<void()> after);
    // After a move, with aggressive ads: an interstitial when the interval has passed.
    void afterMove(float progress);
    // Leaving a finished level: the interstitial when one is due (then `leave` runs after it),
    // else `leave` at once. The interval restarts whenever it had passed.
    void leaveLevel(bool interstitial, std::function<void()> leave);
    // The cross-promotion square once the reward is ready, by the levels finished this session.
    static void presentSquare(GameScript& level);

  private:
    GameScript& mLevel;
};
