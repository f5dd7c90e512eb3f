// Level analytics calls into the publisher's SDK.
#include "game/services/AnalyticsManager.h"

#include "sdk/Services.h"
#include "sdk/publisher/LevelAnalytics.h"

// Passes a level's progression calls on to the SDK's level analytics, fetched anew for each call.
// A Level holds nothing but its id, so its calls all report under that id. ProgressionEndEvent
// packs the score and data that ProgressionComplete later takes apart again.
void AnalyticsManager::Level::ProgressionStart() const {
    sdk::Services::levelAnalytics().progressionStart(mLevelId);
}

void AnalyticsManager::Level::ProgressionComplete(const ProgressionEnd& event) const {
    sdk::Services::levelAnalytics().progressionComplete(mLevelId, event.score, event.data);
}

void AnalyticsManager::Level::Skip() const {
    sdk::Services::levelAnalytics().skip(mLevelId);
}

// The two unnamed arguments are dropped whatever the caller passes; only the score and the data
// reach the event.
AnalyticsManager::ProgressionEnd AnalyticsManager::ProgressionEndEvent(float score,
                                                                       std::optional<float>,
                                                                       std::optional<std::string>,
                                                                       sdk::Properties data) const {
    return ProgressionEnd{score, std::move(data)};
}
