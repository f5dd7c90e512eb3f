// The analytics service's remote configuration and A/B assignment: it becomes ready some time
// after start-up; then it answers text values by key, the whole configuration as text, the
// A/B test and variant identifiers, and it takes the first custom dimension.
#pragma once

#include <string>

namespace sdk {

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;
    virtual bool isReady() const = 0;
    // `def` when the key is absent or the configuration is not ready.
    virtual std::string getString(const std::string& key, const std::string& def) const = 0;
    virtual std::string configText() const = 0;
    virtual std::string abTestId() const = 0;
    virtual std::string variantId() const = 0;
    virtual void setCustomDimension1(const std::string& value) = 0;
};

} // namespace sdk
