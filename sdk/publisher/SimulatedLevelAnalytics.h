// Level analytics written to the analytics journal (and the log) as the service would get them.
#pragma once

#include "sdk/publisher/LevelAnalytics.h"

namespace sdk {

class SimulatedLevelAnalytics : public LevelAnalytics {
  public:
    void progressionStart(const std::string& levelId) override;
    void progressionComplete(const std::string& levelId, float score,
                             const Properties& data) override;
    void skip(const std::string& levelId) override;

    static constexpr const char* SERVICE = "publisher";
};

} // namespace sdk
