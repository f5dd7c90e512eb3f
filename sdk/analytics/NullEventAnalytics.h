// Event analytics that go nowhere.
#pragma once

#include "sdk/analytics/EventAnalytics.h"

namespace sdk {

// Drops events, user properties and the logging switch, and remembers only that initialize was
// called, so callers that check initialized() still see it turn true.
class NullEventAnalytics : public EventAnalytics {
  public:
    void setLogging(bool) override {}
    void initialize(const std::string&) override { mInitialized = true; }
    bool initialized() const override { return mInitialized; }
    void logEvent(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const std::string&) override {}

  private:
    bool mInitialized = false;
};

} // namespace sdk
