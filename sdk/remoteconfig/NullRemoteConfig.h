// A remote configuration with nothing in it: ready at once, every key answers its default.
#pragma once

#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

class NullRemoteConfig : public RemoteConfig {
  public:
    bool isReady() const override { return true; }
    std::string getString(const std::string&, const std::string& def) const override { return def; }
    std::string configText() const override { return "{}"; }
    std::string abTestId() const override { return ""; }
    std::string variantId() const override { return ""; }
    void setCustomDimension1(const std::string&) override {}
};

} // namespace sdk
