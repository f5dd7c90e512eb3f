// Reading services.xml. Keys and ad unit identifiers come only from the file: the code holds
// none, so a build without its file runs with them unset.
#include "sdk/core/ServiceSettings.h"
#include "engine/core/Strings.h"

#include "engine/core/Log.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>

using engine::Log;
using engine::logLine;

namespace sdk {

namespace {

// Turns XML text into a ServiceSettings value whose fields start at their defaults and are
// overwritten one at a time. load() fetches the text from storage and hands it to parse(), which
// finds the root element and gives each child section to a Reader. The Reader writes to its output
// argument only when the attribute is present and passes its checks, so one bad value does not
// disturb the others. Problems are logged as warnings, and the caller still gets a usable object.
constexpr const char* DEFAULT_POLICY_TEXT =
    "We use your device identifier to measure how the game is played and to show ads. "
    "You can ask us to delete this data at any time from the settings.";

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes the whole trimmed text or nothing: "250" gives 250, while "250ms" leaves characters unread
// and gives none. Empty text, a leading plus sign and a number too large for int give none as
// well.
std::optional<int> parseInt(std::string_view text) {
    text = engine::trimSpace(text);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads the attributes of one element. It holds a reference and views, not copies, so it must not
// outlive the node or the two names it was built with.
class Reader {
  public:
    Reader(std::string_view source, const engine::XmlNode& node, std::string_view element)
        : mSource(source), mNode(node), mElement(element) {}

    void delay(std::string_view name, int& out) const {
        auto value = mNode.attribute(name);
        if (!value)
            return;
        auto ms = parseInt(*value);
        if (!ms || *ms < 0) {
            bad(name, *value, "a number of milliseconds");
            return;
        }
        // A long delay is shortened, not refused: 900000 becomes 600000, which is ten minutes.
        out = std::min(*ms, ServiceSettings::MAX_DELAY_MS);
    }
    void flag(std::string_view name, bool& out) const {
        auto value = mNode.attribute(name);
        if (!value)
            return;
        // Case and outer spaces do not matter, so " Yes " reads as true; the warning below still
        // quotes the text as it was written.
        const std::string v = lower(engine::trimSpace(*value));
        if (v == "true" || v == "1" || v == "yes")
            out = true;
        else if (v == "false" || v == "0" || v == "no")
            out = false;
        else
            bad(name, *value, "true or false");
    }
    void fill(std::string_view name, ServiceSettings::Fill& out) const {
        auto value = mNode.attribute(name);
        if (!value)
            return;
        if (auto f = ServiceSettings::Fill::parse(*value))
            out = *f;
        else
            bad(name, *value, "always, never or every N");
    }
    // Taken as written, without trimming or checks, so an attribute that is present but empty
    // replaces the default too.
    void text(std::string_view name, std::string& out) const {
        if (auto value = mNode.attribute(name))
            out = *value;
    }
    // An identifier that must be `length` hexadecimal digits. Its value is never logged.
    void secret(std::string_view name, std::string& out, size_t length) const {
        auto value = mNode.attribute(name);
        if (!value)
            return;
        std::string v(engine::trimSpace(*value));
        const bool hex = v.size() == length && std::all_of(v.begin(), v.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        if (!hex) {
            // Logged here and not through bad(), because bad() quotes the value.
            Log::warning(logLine(mSource, ": ", mElement, " \"", name, "\" is not ", length,
                                 " hexadecimal digits; it stays unset"));
            return;
        }
        out = v;
    }

  private:
    void bad(std::string_view name, std::string_view value, std::string_view expected) const {
        Log::warning(logLine(mSource, ": ", mElement, " \"", name, "\" = \"", value, "\" is not ",
                             expected, "; the default is kept"));
    }
    std::string_view mSource;
    const engine::XmlNode& mNode;
    std::string_view mElement;
};

} // namespace

bool ServiceSettings::Fill::filled(int attempt) const {
    switch (kind) {
    case Kind::Always:
        return true;
    case Kind::Never:
        return false;
    case Kind::Every:
        // With every = 3, attempts 1 and 2 find nothing and attempt 3 is filled, then 6, 9 and so
        // on. The first test also keeps a zero out of the modulo, and attempt > 0 stops attempt 0
        // from counting as a multiple.
        return every <= 1 || (attempt > 0 && attempt % every == 0);
    }
    return true;
}

// Writes the form that parse() accepts: everyNth(3) gives "every 3".
std::string ServiceSettings::Fill::text() const {
    switch (kind) {
    case Kind::Always:
        return "always";
    case Kind::Never:
        return "never";
    case Kind::Every:
        return "every " + std::to_string(every);
    }
    return "always";
}

std::optional<ServiceSettings::Fill> ServiceSettings::Fill::parse(std::string_view text) {
    const std::string v = lower(engine::trimSpace(text));
    if (v == "always")
        return always();
    if (v == "never")
        return never();
    std::string_view number = v;
    // Both the word and the space after it are optional: "every 3", "every3" and "3" give the same
    // rule. "every" alone leaves no number and gives none.
    if (number.rfind("every", 0) == 0)
        number = engine::trimSpace(number.substr(5));
    auto n = parseInt(number);
    if (!n || *n < 1)
        return std::nullopt;
    return everyNth(*n);
}

ServiceSettings::ServiceSettings() {
    privacy.policyText = DEFAULT_POLICY_TEXT;
}

ServiceSettings ServiceSettings::load() {
    // An absent file is a normal case and passes without a warning, unlike a file that exists but
    // cannot be read.
    if (!engine::Storage::exists(FILE_NAME))
        return ServiceSettings();
    auto text = engine::Storage::read(FILE_NAME);
    if (!text) {
        Log::warning(logLine(FILE_NAME, ": cannot be read; the defaults apply"));
        return ServiceSettings();
    }
    return parse(*text, FILE_NAME);
}

ServiceSettings ServiceSettings::parse(std::string_view text, std::string_view source) {
    // The constructor has already set the defaults, so the early returns below hand back a
    // complete object.
    ServiceSettings s;
    engine::XmlDocument doc;
    if (!doc.parse(text)) {
        Log::warning(logLine(source, ": ", doc.error(), "; the defaults apply"));
        return s;
    }
    engine::XmlNode root = doc.child("services");
    if (!root) {
        Log::warning(logLine(source, ": no <services> element; the defaults apply"));
        return s;
    }
    // The mode stays empty when the attribute is absent or unknown, so the caller can tell "not
    // chosen" from an explicit choice.
    if (auto mode = root.attribute("mode")) {
        const std::string m = lower(engine::trimSpace(*mode));
        if (m == "simulated")
            s.mode = Mode::Simulated;
        else if (m == "null")
            s.mode = Mode::Null;
        else
            Log::warning(logLine(source, ": mode \"", *mode,
                                 "\" is not simulated or null; the platform's default is used"));
    }
    // An absent section is skipped and its fields keep their defaults; the sections below work the
    // same way.
    if (auto n = root.child("publisher_ads")) {
        Reader r(source, n, "publisher_ads");
        r.fill("interstitial_fill", s.publisherAds.interstitialFill);
        r.fill("rewarded_fill", s.publisherAds.rewardedFill);
        r.fill("banner_fill", s.publisherAds.bannerFill);
        r.delay("reload_ms", s.publisherAds.reloadMs);
        r.delay("interstitial_ms", s.publisherAds.interstitialMs);
        r.delay("rewarded_ms", s.publisherAds.rewardedMs);
        r.flag("auto_close", s.publisherAds.autoClose);
    }
    if (auto n = root.child("cross_promo")) {
        Reader r(source, n, "cross_promo");
        r.flag("interstitial", s.crossPromo.interstitial);
        r.fill("interstitial_fill", s.crossPromo.interstitialFill);
        r.fill("square_fill", s.crossPromo.squareFill);
        r.delay("fetch_ms", s.crossPromo.fetchMs);
    }
    if (auto n = root.child("privacy")) {
        Reader r(source, n, "privacy");
        r.flag("country_has_policy", s.privacy.countryHasPolicy);
        r.text("policy_text", s.privacy.policyText);
    }
    if (auto n = root.child("mediation")) {
        Reader r(source, n, "mediation");
        // Exactly 16 digits are accepted after trimming; the key of event_analytics needs 32.
        r.secret("rewarded_ad_unit", s.mediation.rewardedAdUnit, 16);
        r.delay("initialized_after_ms", s.mediation.initializedAfterMs);
        r.delay("rewarded_ready_after_ms", s.mediation.rewardedReadyAfterMs);
    }
    if (auto n = root.child("event_analytics")) {
        Reader r(source, n, "event_analytics");
        r.secret("api_key", s.eventAnalytics.apiKey, 32);
    }
    if (auto n = root.child("remote_config")) {
        Reader r(source, n, "remote_config");
        r.delay("ready_after_ms", s.remoteConfig.readyAfterMs);
    }
    if (auto n = root.child("review")) {
        Reader r(source, n, "review");
        r.delay("request_ms", s.review.requestMs);
    }
    return s;
}

} // namespace sdk
