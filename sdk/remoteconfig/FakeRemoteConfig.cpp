// The scripted remote configuration.
#include "sdk/remoteconfig/FakeRemoteConfig.h"

namespace sdk {

// Answers from the scripted map and records lookups and the custom dimension. A lookup is logged
// even when it falls back to the default.
std::string FakeRemoteConfig::getString(const std::string& key, const std::string& def) const {
    mCalls.add("GetString", {key, def});
    auto it = values.find(key);
    return ready && it != values.end() ? it->second : def;
}

std::string FakeRemoteConfig::configText() const {
    std::string out;
    // Map order makes the text predictable: b=2 and a=1 give "a=1;b=2", whether ready or not.
    for (const auto& [k, v] : values)
        out += (out.empty() ? "" : ";") + k + "=" + v;
    return out;
}

void FakeRemoteConfig::setCustomDimension1(const std::string& value) {
    mCalls.add("SetCustomDimension1", {value});
    mDimension1 = value;
}

} // namespace sdk
