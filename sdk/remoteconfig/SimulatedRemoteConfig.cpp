// The simulated remote configuration.
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "sdk/core/JsonLine.h"

using engine::Log;
using engine::logLine;

namespace sdk {

// Loads key and value texts from an XML file at construction but holds them back until a delay has
// passed. Until then getString gives the caller's default and configText an empty object.
// Readiness depends on the delay alone, so a missing or damaged file still ends up ready, with no
// values. mAlive and mTimer keep the delayed callback from touching a destroyed object.
SimulatedRemoteConfig::SimulatedRemoteConfig(const ServiceSettings::RemoteConfig& settings)
    : mAlive(std::make_shared<bool>(true)) {
    if (auto text = engine::Storage::read(FILE_NAME))
        parse(*text, FILE_NAME);
    const float delay = static_cast<float>(settings.readyAfterMs) / 1000.0f;
    // With no delay the object is ready before the constructor returns, and no timer is started.
    if (delay <= 0.0f) {
        mReady = true;
        return;
    }
    std::weak_ptr<bool> alive = mAlive;
    mTimer = ServiceClock::after(delay, [this, alive] {
        if (alive.expired())
            return;
        mTimer = 0;
        mReady = true;
        Log::info("remote config: ready");
    });
}

SimulatedRemoteConfig::~SimulatedRemoteConfig() {
    *mAlive = false;
    if (mTimer)
        ServiceClock::cancel(mTimer);
}

bool SimulatedRemoteConfig::parse(std::string_view text, std::string_view source) {
    // Old contents go first, so a failed parse leaves an empty configuration and not the previous
    // one.
    mValues.clear();
    mAbTestId.clear();
    mVariantId.clear();
    engine::XmlDocument doc;
    engine::XmlNode root;
    if (doc.parse(text))
        root = doc.child("remote_config");
    if (!root) {
        Log::warning(
            logLine("remote config: ", source,
                    " is damaged or has no <remote_config>; every key answers its default"));
        return false;
    }
    mAbTestId = root.attribute("abtest_id", "");
    mVariantId = root.attribute("variant_id", "");
    for (const engine::XmlNode& v : root.children("value")) {
        auto key = v.attribute("key");
        if (!key || key->empty()) {
            Log::warning(
                logLine("remote config: ", source, ": a <value> without a key is skipped"));
            continue;
        }
        // The value attribute wins over the element's text, even when the attribute is empty.
        std::string value = v.attribute("value").value_or(v.text());
        bool replaced = false;
        // A repeated key keeps its first position but takes the newest value, so keys stay unique
        // in mValues.
        for (auto& [k, old] : mValues)
            if (k == *key) {
                old = value; // the last one wins, as in the service's console
                replaced = true;
            }
        if (!replaced)
            mValues.emplace_back(*key, std::move(value));
    }
    return true;
}

std::string SimulatedRemoteConfig::getString(const std::string& key, const std::string& def) const {
    if (!mReady)
        return def;
    const std::string* value = findProperty(mValues, key);
    // A key stored with an empty value answers that empty text, not the default.
    return value ? *value : def;
}

std::string SimulatedRemoteConfig::configText() const {
    if (!mReady)
        return "{}";
    std::string out = JsonLine().object("values", mValues).str();
    // {"values":{...}} -> {...}
    const std::string prefix = "{\"values\":";
    // Drops the prefix and the final brace, so {"values":{}} becomes {}. This relies on JsonLine
    // writing exactly that form, without spaces.
    return out.substr(prefix.size(), out.size() - prefix.size() - 1);
}

// Accepted and kept before the configuration is ready too.
void SimulatedRemoteConfig::setCustomDimension1(const std::string& value) {
    mDimension1 = value;
    Log::info(logLine("remote config: custom dimension 1 = ", value));
}

} // namespace sdk
