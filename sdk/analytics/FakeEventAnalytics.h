// Test double of the event analytics: keeps the events and user properties it was given, in
// order, and records every call.
#pragma once

#include "sdk/analytics/EventAnalytics.h"
#include "sdk/core/CallLog.h"

#include <map>

namespace sdk {

class FakeEventAnalytics : public EventAnalytics {
  public:
    struct Event {
        std::string name;
        Properties properties;
    };

    void setLogging(bool enabled) override;
    void initialize(const std::string& apiKey) override;
    bool initialized() const override { return mInitialized; }
    void logEvent(const std::string& name, const Properties& properties) override;
    void setUserPropertyOnce(const std::string& name, const std::string& value) override;

    const std::vector<Event>& events() const { return mEvents; }
    const std::map<std::string, std::string>& userProperties() const { return mUser; }
    CallLog& calls() { return mCalls; }

  private:
    CallLog mCalls;
    bool mInitialized = false;
    std::vector<Event> mEvents;
    std::map<std::string, std::string> mUser;
};

} // namespace sdk
