// Facts about the device the game runs on. The platform layer fills them at start-up;
// `--lang` overrides the system language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Device {
  public:
    enum class Type { Desktop, Handheld };
    enum class OsFamily { Linux, Windows, MacOS, Android, IOS, Web, Other };

    // Lower-case two-letter code ("en", "fr"); from `--lang`, else the environment.
    static std::string systemLanguage();
    static void setSystemLanguage(const std::string& code);
    // Reads LANGUAGE / LC_ALL / LC_MESSAGES / LANG, as a desktop program does.
    static std::string languageFromEnvironment();

    // Desktop unless the platform reports a phone or tablet (the web build on a touch phone).
    static Type type();
    static bool isHandheld() { return type() == Type::Handheld; }
    static void setType(Type type);

    static OsFamily operatingSystemFamily();
    static std::string operatingSystemFamilyName();
    static void setOperatingSystemFamily(OsFamily family);

    // 32 lower-case hex digits, made once and kept in the data folder as "device_id", so it
    // stays the same across runs. A damaged file is replaced by a new identifier.
    static std::string uniqueIdentifier();
    // A seeded run makes the same identifier for a fresh data folder, without drawing from
    // the gameplay random source.
    static void setIdentifierSeed(std::optional<uint64_t> seed);
    // Forgets the identifier read so far, as a new process would (tests, a changed folder).
    static void forgetIdentifier();

    static constexpr const char* IDENTIFIER_FILE = "device_id";
    static constexpr size_t IDENTIFIER_LENGTH = 32;
};

} // namespace engine
