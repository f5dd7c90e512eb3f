// The publisher's level analytics: a level's progression starts, completes with a score and
// data, and may be marked skipped.
#pragma once

#include "sdk/core/Properties.h"

#include <string>

namespace sdk {

class LevelAnalytics {
  public:
    virtual ~LevelAnalytics() = default;
    virtual void progressionStart(const std::string& levelId) = 0;
    virtual void progressionComplete(const std::string& levelId, float score,
                                     const Properties& data) = 0;
    virtual void skip(const std::string& levelId) = 0;
};

} // namespace sdk
