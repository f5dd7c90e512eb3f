// The simulated event analytics.
#include "sdk/analytics/SimulatedEventAnalytics.h"

#include "engine/core/Log.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "sdk/core/AnalyticsJournal.h"
#include "sdk/core/JsonLine.h"

#include <algorithm>
#include <cctype>

using engine::Log;
using engine::logLine;

namespace sdk {

// Writes events and user properties to the analytics journal, and keeps user properties in an XML
// file as well. Events are dropped until initialize has run. User properties take another path:
// the file is read into mUser on first use, a name already there is refused, and a new one is
// saved at once, so the map and the file normally agree. The form of the key affects only which
// message is logged.
void SimulatedEventAnalytics::initialize(const std::string& apiKey) {
    const bool wellFormed =
        apiKey.size() == 32 && std::all_of(apiKey.begin(), apiKey.end(), [](char c) {
            // The cast matters because isxdigit has undefined behaviour for negative values, which
            // a plain char can hold.
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        });
    // Only whether a key is set; the key itself stays out of logs and files.
    if (apiKey.empty())
        Log::info("event analytics: initialized without an API key (services.xml sets one)");
    else if (!wellFormed)
        Log::warning("event analytics: initialized; the API key set is not 32 hexadecimal digits");
    else
        Log::info("event analytics: initialized (API key set)");
    mInitialized = true;
}

void SimulatedEventAnalytics::logEvent(const std::string& name, const Properties& properties) {
    if (!mInitialized) {
        Log::warning(logLine("event analytics: \"", name, "\" before initialization; dropped"));
        return;
    }
    AnalyticsJournal::append(SERVICE,
                             JsonLine().text("event", name).object("properties", properties));
    if (mLogging)
        Log::info(logLine("event analytics: logged ", name));
}

void SimulatedEventAnalytics::loadUser() {
    if (mUserLoaded)
        return;
    // Set before the read, so a missing or damaged file is tried only once and later calls work
    // from the map.
    mUserLoaded = true;
    mUser.clear();
    auto text = engine::Storage::read(USER_FILE);
    if (!text)
        return;
    engine::XmlDocument doc;
    engine::XmlNode root;
    if (doc.parse(*text))
        root = doc.child("user_properties");
    // The root stays empty both when parsing fails and when the document has no user_properties
    // element, so both count as damage.
    if (!root) {
        Log::warning(
            logLine("event analytics: ", USER_FILE, " is damaged; user properties start empty"));
        return;
    }
    for (const engine::XmlNode& p : root.children("property")) {
        auto name = p.attribute("name");
        auto value = p.attribute("value");
        // An entry lacking either attribute is skipped, and emplace keeps the first of two entries
        // with the same name.
        if (name && value)
            mUser.emplace(*name, *value);
    }
}

void SimulatedEventAnalytics::saveUser() const {
    engine::XmlWriter w;
    w.declaration();
    w.startElement("user_properties");
    for (const auto& [name, value] : mUser) {
        w.startElement("property");
        w.attribute("name", name);
        w.attribute("value", value);
        w.endElement();
    }
    // The whole map is written each time. A failed write is only logged, so the value then holds
    // for this run but not for the next.
    if (!engine::Storage::writeAtomic(USER_FILE, w.finish()))
        Log::warning(logLine("event analytics: cannot write ", USER_FILE));
}

std::optional<std::string> SimulatedEventAnalytics::userProperty(const std::string& name) {
    loadUser();
    auto it = mUser.find(name);
    if (it == mUser.end())
        return std::nullopt;
    return it->second;
}

void SimulatedEventAnalytics::setUserPropertyOnce(const std::string& name,
                                                  const std::string& value) {
    loadUser();
    // Looked up after loadUser, so a value stored by an earlier run also blocks the new one.
    if (mUser.count(name)) {
        if (mLogging)
            Log::info(logLine("event analytics: user property ", name, " already set; kept"));
        return;
    }
    mUser.emplace(name, value);
    saveUser();
    AnalyticsJournal::append(SERVICE, JsonLine().text("user_property", name).text("value", value));
}

} // namespace sdk
