// The event-analytics service: initialized with an API key, it takes named events with a
// property map and user properties that are set once and never overwritten.
#pragma once

#include "sdk/core/Properties.h"

#include <string>

namespace sdk {

class EventAnalytics {
  public:
    virtual ~EventAnalytics() = default;
    virtual void setLogging(bool enabled) = 0;
    virtual void initialize(const std::string& apiKey) = 0;
    virtual bool initialized() const = 0;
    virtual void logEvent(const std::string& name, const Properties& properties) = 0;
    // Only the first value given for a name counts, across runs.
    virtual void setUserPropertyOnce(const std::string& name, const std::string& value) = 0;
};

} // namespace sdk
