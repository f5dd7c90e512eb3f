// Facts about the device the game runs on. The platform layer fills them at start-up;
// `--lang` overrides the system language.
#pragma once

#include <string>

namespace engine {

class Device {
public:
    // Lower-case two-letter code ("en", "fr"); from `--lang`, else the environment.
    static std::string systemLanguage();
    static void setSystemLanguage(const std::string& code);
    // Reads LANGUAGE / LC_ALL / LC_MESSAGES / LANG, as a desktop program does.
    static std::string languageFromEnvironment();
};

} // namespace engine
