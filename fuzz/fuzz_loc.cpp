// Feeds arbitrary bytes to the game as a language file and looks texts up in it.
#include "engine/core/Log.h"
#include "game/core/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Loads a small valid English table, then the input on top, and exercises language selection and
// text lookup. The Localization object is local, so no texts carry over between runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setConsole(false);
        return true;
    }();
    (void)ready;

    // A view over the input without a copy; it serves as language file and later as lookup key.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Localization loc;
    loc.loadLanguageText("<loc name=\"en\"><str name=\"ok\">OK</str></loc>", "base");
    loc.loadLanguageText(text, "fuzz");
    loc.selectLanguage("en");
    for (const auto& key : loc.LocKeys())
        loc.selectLanguage(key);
    // Null when no language is selected, in which case the lookups are skipped.
    if (const Localization::Language* language = loc.CurrentLanguage()) {
        for (const auto& [key, value] : language->Strings())
            (void)loc.getString(key);
        loc.selectLanguage(language->Name());
    }
    (void)loc.getString("ok");
    (void)loc.getString(text);
    return 0;
}
