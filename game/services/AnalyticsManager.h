// The level analytics of the publisher's SDK as the game calls it: a level object per level
// number with its progression start, completion and skip, and the completion event.
#pragma once

#include "sdk/core/Properties.h"

#include <optional>
#include <string>

class AnalyticsManager {
  public:
    // What a progression ends with: the score and the data ("museum", "collection", "level").
    struct ProgressionEnd {
        float score = 0.0f;
        sdk::Properties data;
    };

    class Level {
      public:
        explicit Level(std::string levelId) : mLevelId(std::move(levelId)) {}
        const std::string& levelId() const { return mLevelId; }
        void ProgressionStart() const;
        void ProgressionComplete(const ProgressionEnd& event) const;
        void Skip() const;

      private:
        std::string mLevelId;
    };

    Level GetLevel(const std::string& levelId) const { return Level(levelId); }
    // The two unused slots of the service's event (a second score and a level name) stay empty.
    ProgressionEnd ProgressionEndEvent(float score, std::optional<float> secondScore,
                                       std::optional<std::string> name, sdk::Properties data) const;
};
