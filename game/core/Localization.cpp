// Language files: "loc/<key>" documents with a `loc` root and one `str` per text.
#include "game/core/Localization.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "game/core/XUtils.h"

using engine::Log;
using engine::logLine;

// Turns XML language documents into text tables and answers lookups from the selected one. A
// document goes from resource text to a parsed Language and then into a map under its trimmed,
// lower-case name; a document refused on the way leaves that map untouched. The selection is a
// pointer into the map, so it takes a load and then a selection before getString returns anything
// but the key.
bool Localization::Language::load(std::string_view text, std::string_view source) {
    engine::XmlDocument document;
    if (!document.parse(text)) {
        Log::error(logLine("language ", source, " is not readable: ", document.error()));
        return false;
    }
    engine::XmlNode root = document.child("loc");
    if (!root) {
        Log::error(logLine("language ", source, " has no loc root"));
        return false;
    }
    mName = root.attribute("name", "");
    // Only the check trims: mName keeps the file's spelling, and loadLanguageText derives the map
    // key from it.
    if (XUtils::trim(mName).empty()) {
        Log::warning(logLine("language ", source, " names no language; ignored"));
        return false;
    }
    for (const engine::XmlNode& str : root.children("str")) {
        // An entry without a name attribute is skipped; when a name occurs twice, the later text
        // overwrites the earlier.
        auto key = str.attribute("name");
        if (key)
            mStrings[*key] = str.text();
    }
    return true;
}

void Localization::load() {
    for (const std::string& key : mLocKeys)
        loadLanguage(RESOURCE_FOLDER + key);
    selectLanguage(DefaultLanguage());
}

bool Localization::loadLanguage(const std::string& resourcePath) {
    auto text = engine::Resources::text(resourcePath);
    if (!text)
        return false;
    return loadLanguageText(*text, resourcePath);
}

bool Localization::loadLanguageText(std::string_view text, std::string_view source) {
    Language language;
    if (!language.load(text, source))
        return false;
    std::string key = XUtils::toLower(XUtils::trim(language.Name()));
    if (mLanguages.count(key)) {
        Log::warning(logLine("language ", source, " repeats \"", key, "\"; ignored"));
        return false;
    }
    // std::map keeps its nodes in place, so a selected language stays valid.
    mLanguages.emplace(std::move(key), std::move(language));
    return true;
}

void Localization::selectLanguage(std::string_view name) {
    auto it = mLanguages.find(XUtils::toLower(XUtils::trim(name)));
    if (it != mLanguages.end())
        mCurrentLanguage = &it->second;
}

// The name is compared as given, without the trimming and lower-casing that hasLanguage does, so
// "DE" finds nothing where "de" does.
const Localization::Language* Localization::language(std::string_view name) const {
    const auto it = mLanguages.find(name);
    return it == mLanguages.end() ? nullptr : &it->second;
}

std::string Localization::languageForSystem(std::string_view systemLanguage) {
    // Only the first two letters count: " de-AT" becomes "de", while "pt-BR" becomes "pt" and
    // falls through to the default.
    const std::string code = XUtils::toLower(XUtils::trim(systemLanguage)).substr(0, 2);
    if (code == "fr" || code == "de" || code == "ru")
        return code;
    return DefaultLanguage();
}

std::string Localization::getString(std::string_view key) const {
    if (mCurrentLanguage) {
        auto it = mCurrentLanguage->Strings().find(key);
        if (it != mCurrentLanguage->Strings().end())
            return it->second;
    }
    return std::string(key);
}

bool Localization::hasLanguage(std::string_view name) const {
    return mLanguages.count(XUtils::toLower(XUtils::trim(name))) > 0;
}

std::string Localization::getStringWithAmount(std::string_view key, int amount) const {
    std::string text = getString(key);
    const std::string value = std::to_string(amount);
    // The search resumes behind the inserted digits: with amount 12, "{0} of {0}" becomes "12 of
    // {0}", then "12 of 12".
    for (size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}
