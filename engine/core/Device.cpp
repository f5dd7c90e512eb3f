// Device facts.
#include "engine/core/Device.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string& overrideLanguage() {
    static std::string s;
    return s;
}

std::string normalize(const std::string& value) {
    std::string code;
    for (char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace

std::string Device::systemLanguage() {
    if (!overrideLanguage().empty())
        return overrideLanguage();
    return languageFromEnvironment();
}

void Device::setSystemLanguage(const std::string& code) { overrideLanguage() = normalize(code); }

std::string Device::languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string code = normalize(v);
            if (code == "c" || code == "posix")
                continue;
            if (!code.empty())
                return code;
        }
    }
    return "en";
}

} // namespace engine
