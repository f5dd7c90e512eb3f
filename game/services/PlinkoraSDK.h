// The game's one way into the publisher's services SDK: its advertising, level analytics,
// privacy form and cross-promotion. The SDK starts itself; the game never initializes it.
#pragma once

class AdvertisementManager;
class AnalyticsManager;
class CrossPromoManager;
class PrivacyManager;

class PlinkoraSDK {
  public:
    static AdvertisementManager& Advertisement();
    static AnalyticsManager& Analytics();
    static PrivacyManager& Privacy();
    static CrossPromoManager& CrossPromo();
};
