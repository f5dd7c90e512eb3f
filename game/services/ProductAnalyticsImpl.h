// The analytics backend of the event-analytics service. It sends rewarded ad completions, the
// collection-unlocked report and custom events, each with the facade's custom data added
// under any key the event does not set itself. The API key is a setting of the services.
#pragma once

#include "game/services/Analytics.h"

class ProductAnalyticsImpl : public Analytics::AnalyticsInterface {
  public:
    std::string getId() override { return ID; }
    void init() override;
    void customEvent(const std::string& eventId, const sdk::Properties& data) override;
    void adComplete(const std::string& place, const std::string& museumId,
                    const std::string& collectionId, const std::string& levelId,
                    bool rewarded) override;
    void collectionUnlocked(const std::string& museumId, int collectionIndex, int interstitialCount,
                            int rewardedCount) override;

    // The event's own properties, then every custom-data entry under a key not yet present.
    static sdk::Properties withCustomData(sdk::Properties properties,
                                          const sdk::Properties& custom);

    static constexpr const char* ID = "ProductAnalytics";
    static constexpr const char* EVENT_AD_COMPLETE = "ad_complete";
    static constexpr const char* EVENT_LEVEL_COMPLETE = "level_complete";

  private:
    void send(const std::string& eventId, sdk::Properties properties);
};
