// Remote configuration read from "remote_config.xml" in the data folder: text values by key
// and the A/B test and variant identifiers, ready a settable time after it is created. A
// missing or damaged file gives an empty configuration (every key answers its default).
#pragma once

#include "sdk/core/Properties.h"
#include "sdk/core/ServiceClock.h"
#include "sdk/core/ServiceSettings.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <memory>
#include <string_view>

namespace sdk {

class SimulatedRemoteConfig : public RemoteConfig {
  public:
    explicit SimulatedRemoteConfig(const ServiceSettings::RemoteConfig& settings);
    ~SimulatedRemoteConfig() override;

    bool isReady() const override { return mReady; }
    std::string getString(const std::string& key, const std::string& def) const override;
    std::string configText() const override;
    std::string abTestId() const override { return mReady ? mAbTestId : std::string(); }
    std::string variantId() const override { return mReady ? mVariantId : std::string(); }
    void setCustomDimension1(const std::string& value) override;

    const std::string& customDimension1() const { return mDimension1; }
    // Reads a configuration document; false (logged) when it is damaged.
    bool parse(std::string_view text, std::string_view source);

    static constexpr const char* FILE_NAME = "remote_config.xml";

  private:
    Properties mValues;
    std::string mAbTestId;
    std::string mVariantId;
    std::string mDimension1;
    bool mReady = false;
    ServiceClock::TimerId mTimer = 0;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
