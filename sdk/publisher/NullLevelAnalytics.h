// Level analytics that go nowhere.
#pragma once

#include "sdk/publisher/LevelAnalytics.h"

namespace sdk {

class NullLevelAnalytics : public LevelAnalytics {
  public:
    void progressionStart(const std::string&) override {}
    void progressionComplete(const std::string&, float, const Properties&) override {}
    void skip(const std::string&) override {}
};

} // namespace sdk
