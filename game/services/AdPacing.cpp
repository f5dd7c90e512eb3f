// The pacing rules of interstitials and the cross-promotion square.
#include "game/services/AdPacing.h"

#include "engine/core/Log.h"
#include "sdk/Services.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <cmath>
#include <cstdlib>

float AdPacing::interTimer(const Intervals& intervals, bool agressiveAds) {
    return agressiveAds ? intervals.interTimerAgressive : intervals.interTimer;
}

float AdPacing::parseInterval(const std::string& key, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    while (end && *end == ' ')
        ++end;
    // 0 is a real setting (an interstitial after every eligible level); only what does not
    // read as a number of seconds falls back.
    if (end == begin || (end && *end != '\0') || !std::isfinite(value) || value < 0.0f) {
        engine::Log::warning(engine::logLine("remote config: \"", key, "\" = \"", text,
                                             "\" is not a number of seconds; ", DEFAULT_INTER_TIMER,
                                             " s is used"));
        return DEFAULT_INTER_TIMER;
    }
    return value;
}

AdPacing::Intervals AdPacing::remoteIntervals() {
    const sdk::RemoteConfig& remote = sdk::Services::remoteConfig();
    Intervals out;
    out.interTimer = parseInterval(KEY_INTER_TIMER, remote.getString(KEY_INTER_TIMER, "30"));
    out.interTimerAgressive =
        parseInterval(KEY_INTER_TIMER_AGRESSIVE, remote.getString(KEY_INTER_TIMER_AGRESSIVE, "30"));
    return out;
}

bool AdPacing::shouldShowEndLevelInterstitial(const Context& c) {
    return (c.advertisementTime >= c.interTimer || c.agressiveAds) && !c.noAds &&
           c.indexInWorld >= FIRST_AD_PICTURE && c.facadeExists;
}

bool AdPacing::shouldResetAfterEndLevel(const Context& c) {
    return c.advertisementTime >= c.interTimer;
}

bool AdPacing::shouldShowInLevelInterstitial(const Context& c) {
    return c.agressiveAds && !c.touchLocked && !c.complete && c.advertisementTime >= c.interTimer &&
           !c.noAds && c.indexInWorld >= FIRST_AD_PICTURE && c.progress < IN_LEVEL_PROGRESS_LIMIT &&
           c.facadeExists;
}

AdPacing::SquareAction AdPacing::squareAction(int n, bool noAds, int indexInWorld) {
    // A negative counter cannot happen in play; treat it like the others by its remainder.
    const int r = ((n % 3) + 3) % 3;
    if (r == 0)
        return SquareAction::Fetch;
    if (r == 2 && !noAds && indexInWorld != NO_SQUARE_PICTURE)
        return SquareAction::Show;
    return SquareAction::None;
}
