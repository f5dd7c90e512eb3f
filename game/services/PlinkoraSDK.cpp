// The publisher SDK's services; they hold no state of their own, the stand-ins do.
#include "game/services/PlinkoraSDK.h"

#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/PrivacyManager.h"

AdvertisementManager& PlinkoraSDK::Advertisement() {
    static AdvertisementManager m;
    return m;
}

AnalyticsManager& PlinkoraSDK::Analytics() {
    static AnalyticsManager m;
    return m;
}

PrivacyManager& PlinkoraSDK::Privacy() {
    static PrivacyManager m;
    return m;
}

CrossPromoManager& PlinkoraSDK::CrossPromo() {
    static CrossPromoManager m;
    return m;
}
