// Test double of the level analytics: records every call with its arguments.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/publisher/LevelAnalytics.h"

namespace sdk {

class FakeLevelAnalytics : public LevelAnalytics {
  public:
    void progressionStart(const std::string& levelId) override;
    void progressionComplete(const std::string& levelId, float score,
                             const Properties& data) override;
    void skip(const std::string& levelId) override;

    CallLog& calls() { return mCalls; }

  private:
    CallLog mCalls;
};

} // namespace sdk
