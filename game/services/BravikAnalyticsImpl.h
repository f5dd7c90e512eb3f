// The analytics backend of the publisher's level analytics: a level's progression starts at
// its first move and completes with the move count, then is marked skipped when it was.
#pragma once

#include "game/services/Analytics.h"

class BravikAnalyticsImpl : public Analytics::AnalyticsInterface {
  public:
    std::string getId() override { return ID; }
    void levelStarted(const std::string& museumId, const std::string& collectionId,
                      const std::string& levelId) override;
    void levelComplete(const std::string& museumId, const std::string& collectionId,
                       const std::string& levelId, int score, bool skip) override;

    static constexpr const char* ID = "BravikAnalytics";
};
