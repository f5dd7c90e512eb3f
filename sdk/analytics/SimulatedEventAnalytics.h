// Event analytics written to the analytics journal. User properties are kept in
// "analytics_user.xml" in the data folder, so "set once" holds across runs. The API key is
// checked for its form and never written anywhere.
#pragma once

#include "sdk/analytics/EventAnalytics.h"

#include <map>
#include <optional>

namespace sdk {

class SimulatedEventAnalytics : public EventAnalytics {
  public:
    void setLogging(bool enabled) override { mLogging = enabled; }
    void initialize(const std::string& apiKey) override;
    bool initialized() const override { return mInitialized; }
    void logEvent(const std::string& name, const Properties& properties) override;
    void setUserPropertyOnce(const std::string& name, const std::string& value) override;

    // The stored value of a user property, if any.
    std::optional<std::string> userProperty(const std::string& name);

    static constexpr const char* SERVICE = "events";
    static constexpr const char* USER_FILE = "analytics_user.xml";

  private:
    void loadUser();
    void saveUser() const;

    bool mLogging = false;
    bool mInitialized = false;
    bool mUserLoaded = false;
    std::map<std::string, std::string> mUser;
};

} // namespace sdk
