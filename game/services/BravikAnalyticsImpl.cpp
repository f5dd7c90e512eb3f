// Level progression for the publisher's SDK.
#include "game/services/BravikAnalyticsImpl.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/PlinkoraSDK.h"

// Turns the game's level events into calls on a level object from the publisher's analytics
// manager. A start passes on the level id alone; a completion also carries the score, with museum,
// collection and level as data.
void BravikAnalyticsImpl::levelStarted(const std::string&, const std::string&,
                                       const std::string& levelId) {
    PlinkoraSDK::Analytics().GetLevel(levelId).ProgressionStart();
}

void BravikAnalyticsImpl::levelComplete(const std::string& museumId,
                                        const std::string& collectionId, const std::string& levelId,
                                        int score, bool skip) {
    AnalyticsManager& publisher = PlinkoraSDK::Analytics();
    const AnalyticsManager::Level level = publisher.GetLevel(levelId);
    sdk::Properties data{{"museum", museumId}, {"collection", collectionId}, {"level", levelId}};
    level.ProgressionComplete(publisher.ProgressionEndEvent(static_cast<float>(score), std::nullopt,
                                                            std::nullopt, std::move(data)));
    // A skipped level sends both calls, completion first, so its score is reported as well.
    if (skip)
        level.Skip();
}
