// Events for the event-analytics service.
#include "game/services/ProductAnalyticsImpl.h"

#include "game/core/Game.h"
#include "game/core/User.h"
#include "sdk/Services.h"
#include "sdk/analytics/EventAnalytics.h"

// Sends the game's events to the event-analytics service. init turns logging on and then starts
// the service with the configured key. The event methods each build a property list and go through
// send, which adds the facade's custom data before logging the event.
void ProductAnalyticsImpl::init() {
    sdk::EventAnalytics& service = sdk::Services::eventAnalytics();
    service.setLogging(true);
    service.initialize(sdk::Services::settings().eventAnalytics.apiKey);
}

// The event wins over the custom data. With level 7 in the event and level 9 and group a in the
// custom data, the result is level 7 and group a. Each check also sees entries added earlier in
// the loop, so the first of two equal custom keys stays.
sdk::Properties ProductAnalyticsImpl::withCustomData(sdk::Properties properties,
                                                     const sdk::Properties& custom) {
    for (const auto& [key, value] : custom)
        if (!sdk::findProperty(properties, key))
            properties.emplace_back(key, value);
    return properties;
}

// The custom data is read at the moment of sending, so a change to it affects later events only.
void ProductAnalyticsImpl::send(const std::string& eventId, sdk::Properties properties) {
    sdk::Services::eventAnalytics().logEvent(
        eventId, withCustomData(std::move(properties), Analytics::CustomData()));
}

void ProductAnalyticsImpl::customEvent(const std::string& eventId, const sdk::Properties& data) {
    send(eventId, data);
}

void ProductAnalyticsImpl::adComplete(const std::string& place, const std::string& museumId,
                                      const std::string& collectionId, const std::string& levelId,
                                      bool rewarded) {
    // Interstitials are left out here, which is why "rewarded" below can be the fixed value "1".
    if (!rewarded)
        return;
    send(EVENT_AD_COMPLETE, {{"level", levelId},
                             {"museum", museumId},
                             {"collection", collectionId},
                             {"rewarded", "1"},
                             {"place", place}});
}

void ProductAnalyticsImpl::collectionUnlocked(const std::string& museumId, int collectionIndex,
                                              int interstitialCount, int rewardedCount) {
    ::User& user = Game::User();
    // The coin figures are the user's at the moment of the call, while the ad counts are passed in
    // by the caller. Numbers travel as strings.
    send(EVENT_LEVEL_COMPLETE, {{"collection_index", std::to_string(collectionIndex)},
                                {"museum", museumId},
                                {"coins_amount", std::to_string(user.Gold())},
                                {"coins_spent", std::to_string(user.SpentGold())},
                                {"coins_total", std::to_string(user.TotalGold())},
                                {"interstitial", std::to_string(interstitialCount)},
                                {"rewarded", std::to_string(rewardedCount)}});
}
