// The recording event analytics.
#include "sdk/analytics/FakeEventAnalytics.h"

namespace sdk {

// Records each call with its arguments as text in one log, and keeps events and user properties in
// typed form beside it, so a test can check either the calls or their effect.
void FakeEventAnalytics::setLogging(bool enabled) {
    mCalls.add("SetLogging", {enabled ? "true" : "false"});
}

void FakeEventAnalytics::initialize(const std::string& apiKey) {
    mCalls.add("Initialize", {apiKey});
    mInitialized = true;
}

// Flattens each property to one argument: "level" with value "3" is recorded as "level=3" after
// the event name. Events are kept even before initialize.
void FakeEventAnalytics::logEvent(const std::string& name, const Properties& properties) {
    std::vector<std::string> args{name};
    for (const auto& [k, v] : properties)
        args.push_back(k + "=" + v);
    mCalls.add("LogEvent", std::move(args));
    mEvents.push_back(Event{name, properties});
}

void FakeEventAnalytics::setUserPropertyOnce(const std::string& name, const std::string& value) {
    mCalls.add("SetUserPropertyOnce", {name, value});
    mUser.emplace(name, value); // a later value does not replace the first
}

} // namespace sdk
