// Test double of the remote configuration: readiness, values and identifiers are scripted;
// every call is recorded.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <map>

namespace sdk {

class FakeRemoteConfig : public RemoteConfig {
  public:
    bool ready = true;
    std::map<std::string, std::string> values;
    std::string testId = "test-id";
    std::string variant = "variant-id";

    bool isReady() const override { return ready; }
    std::string getString(const std::string& key, const std::string& def) const override;
    std::string configText() const override;
    std::string abTestId() const override { return testId; }
    std::string variantId() const override { return variant; }
    void setCustomDimension1(const std::string& value) override;

    const std::string& customDimension1() const { return mDimension1; }
    CallLog& calls() { return mCalls; }

  private:
    mutable CallLog mCalls;
    std::string mDimension1;
};

} // namespace sdk
