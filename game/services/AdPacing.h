// When the level shows ads, as small pure rules the level controller calls with its state:
// the end-of-level interstitial, the in-level interstitial of aggressive ads, the interval
// between them, and the cross-promotion square after a finished level. The first pictures of
// the world never get interstitials, and a player without ads never gets one.
#pragma once

#include <string>

class AdPacing {
  public:
    // What the level knows when it asks.
    struct Context {
        float advertisementTime = 0.0f; // seconds in level scenes since the last interstitial
        float interTimer = DEFAULT_INTER_TIMER;
        bool agressiveAds = false;
        bool noAds = false;
        int indexInWorld = 0; // the picture's index in the world
        bool facadeExists = true;
        float progress = 0.0f; // the level's completion, 0..1
        bool touchLocked = false;
        bool complete = false;
    };

    struct Intervals {
        float interTimer = DEFAULT_INTER_TIMER;
        float interTimerAgressive = DEFAULT_INTER_TIMER;
    };

    enum class SquareAction { None, Fetch, Show };

    // The interval in force: the aggressive one when aggressive ads are on.
    static float interTimer(const Intervals& intervals, bool agressiveAds);
    // "inter_timer" and "inter_timer2" of the remote configuration; a value that is not a
    // positive number is logged and the default kept.
    static Intervals remoteIntervals();
    static float parseInterval(const std::string& key, const std::string& text);

    // Leaving a finished level with an interstitial requested.
    static bool shouldShowEndLevelInterstitial(const Context& c);
    // Whether leaving the level restarts the interval (whether or not an ad was shown).
    static bool shouldResetAfterEndLevel(const Context& c);
    // After a touch release inside a level (aggressive ads only); the interval restarts when
    // it is shown.
    static bool shouldShowInLevelInterstitial(const Context& c);
    // The cross-promotion square when a level's reward is ready; n is the levels finished in
    // this session.
    static SquareAction squareAction(int localSessionLevelCounter, bool noAds, int indexInWorld);

    static constexpr float DEFAULT_INTER_TIMER = 30.0f;
    static constexpr int FIRST_AD_PICTURE = 5;
    static constexpr float IN_LEVEL_PROGRESS_LIMIT = 0.85f;
    static constexpr int NO_SQUARE_PICTURE = 6;
    static constexpr const char* KEY_INTER_TIMER = "inter_timer";
    static constexpr const char* KEY_INTER_TIMER_AGRESSIVE = "inter_timer2";
};
