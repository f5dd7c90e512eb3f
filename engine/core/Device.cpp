// Device facts.
#include "engine/core/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/io/Storage.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>

namespace engine {
namespace {

// Keeps process-wide device facts in one static state object and answers the queries from it.
// Language, device type and OS family start from defaults, and the setters overwrite them. The
// identifier is looked up in three steps: the copy in memory, then the stored file, then a newly
// generated value that is written back. The callback registered at the end clears only the copy in
// memory, so the language, type, family and seed outlive it.
struct DeviceState {
    std::string language;
    Device::Type type = Device::Type::Desktop;
#if defined(__EMSCRIPTEN__)
    Device::OsFamily family = Device::OsFamily::Web;
#elif defined(__ANDROID__)
    Device::OsFamily family = Device::OsFamily::Android;
#elif defined(__APPLE__)
    Device::OsFamily family = Device::OsFamily::MacOS;
#elif defined(_WIN32)
    Device::OsFamily family = Device::OsFamily::Windows;
#elif defined(__linux__)
    Device::OsFamily family = Device::OsFamily::Linux;
#else
    Device::OsFamily family = Device::OsFamily::Other;
#endif
    std::string identifier;
    std::optional<uint64_t> identifierSeed;
};

// Built on first use, so a call made during another file's static initialization still finds a
// constructed state.
DeviceState& state() {
    static DeviceState s;
    return s;
}

// Keeps only the leading letters, in lower case: "en_US.UTF-8" gives "en" and "C.UTF-8" gives "c".
// Text that starts with anything else gives an empty string.
std::string normalize(const std::string& value) {
    std::string code;
    for (char c : value) {
        // The cast matters because the ctype functions are undefined for negative char values,
        // which non-ASCII bytes can be.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// Requires the exact length and lower-case hex digits. isxdigit also accepts A to F, hence the
// extra isupper test.
bool isIdentifier(const std::string& text) {
    if (text.size() != Device::IDENTIFIER_LENGTH)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string makeIdentifier() {
    uint64_t seed = 0;
    if (state().identifierSeed) {
        // Mixed so the identifier is not simply the gameplay sequence of the same seed.
        seed = *state().identifierSeed ^ 0x9e3779b97f4a7c15ULL;
    } else {
        std::random_device device;
        // One draw fills the upper half of the seed, and a second draw and the clock are mixed in
        // below it.
        seed = (static_cast<uint64_t>(device()) << 32) ^ device() ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Random random(seed);
    static const char* DIGITS = "0123456789abcdef";
    std::string id;
    while (id.size() < Device::IDENTIFIER_LENGTH) {
        // Each 64-bit draw yields up to 16 digits, lowest four bits first, so 32 digits take two
        // draws. Low bits 0x2f give "f", then "2".
        uint64_t bits = random.nextU64();
        for (int i = 0; i < 16 && id.size() < Device::IDENTIFIER_LENGTH; ++i, bits >>= 4)
            id += DIGITS[bits & 15u];
    }
    return id;
}

} // namespace

std::string Device::systemLanguage() {
    // An empty language means no override, so setting a code without leading letters brings back
    // the environment lookup.
    if (!state().language.empty())
        return state().language;
    return languageFromEnvironment();
}

void Device::setSystemLanguage(const std::string& code) {
    state().language = normalize(code);
}

std::string Device::languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string code = normalize(v);
            // The C and POSIX locales name no language, so the next variable is tried. With
            // LC_ALL=C and LANG=fr_FR the result is "fr".
            if (code == "c" || code == "posix")
                continue;
            if (!code.empty())
                return code;
        }
    }
    return "en";
}

Device::Type Device::type() {
    return state().type;
}
void Device::setType(Type type) {
    state().type = type;
}

Device::OsFamily Device::operatingSystemFamily() {
    return state().family;
}
void Device::setOperatingSystemFamily(OsFamily family) {
    state().family = family;
}

std::string Device::operatingSystemFamilyName() {
    switch (state().family) {
    case OsFamily::Linux:
        return "Linux";
    case OsFamily::Windows:
        return "Windows";
    case OsFamily::MacOS:
        return "MacOSX";
    case OsFamily::Android:
        return "Android";
    case OsFamily::IOS:
        return "iOS";
    case OsFamily::Web:
        return "Web";
    case OsFamily::Other:
        break;
    }
    return "Other";
}

std::string Device::uniqueIdentifier() {
    DeviceState& s = state();
    if (!s.identifier.empty())
        return s.identifier;
    if (auto stored = Storage::read(IDENTIFIER_FILE)) {
        // Trimming lets a file with a trailing newline still pass the strict length check.
        std::string id = trimmed(*stored);
        if (isIdentifier(id)) {
            s.identifier = id;
            return s.identifier;
        }
        Log::warning(logLine("device id file is damaged, making a new identifier"));
    }
    // Cached before the write, so later calls in this run return the same value even if saving
    // fails.
    s.identifier = makeIdentifier();
    if (!Storage::writeAtomic(IDENTIFIER_FILE, s.identifier))
        Log::warning("device id could not be saved; it lasts for this run only");
    else
        Log::info(logLine("device id created: ", s.identifier));
    return s.identifier;
}

void Device::setIdentifierSeed(std::optional<uint64_t> seed) {
    state().identifierSeed = seed;
}

// The file and the seed stay, so the next query reads the stored identifier again.
void Device::forgetIdentifier() {
    state().identifier.clear();
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{"engine::Device",
                                                     engine::StaticState::Stage::Platform,
                                                     [] { engine::Device::forgetIdentifier(); }};
} // namespace
