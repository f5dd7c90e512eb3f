// The interface texts in four languages, looked up by key; a key with no text shows itself,
// so a gap in a language file is visible but harmless.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class Localization {
  public:
    class Language {
      public:
        const std::string& Name() const { return mName; }
        const std::map<std::string, std::string, std::less<>>& Strings() const { return mStrings; }
        // Reads a `loc` document; false (logged) when it is damaged or names no language.
        bool load(std::string_view text, std::string_view source);

      private:
        std::string mName;
        std::map<std::string, std::string, std::less<>> mStrings;
    };

    static constexpr const char* RESOURCE_FOLDER = "loc/";

    // Loads "loc/en", "loc/ru", "loc/de" and "loc/fr" and selects "en".
    void load();
    // Loads one language resource; the first language to claim a name keeps it.
    bool loadLanguage(const std::string& resourcePath);
    // Same from text (the fuzzer feeds it directly).
    bool loadLanguageText(std::string_view text, std::string_view source);

    // A name that is not loaded leaves the selection as it is.
    void selectLanguage(std::string_view name);
    // The language the device's system language asks for: "fr", "de", "ru", else "en".
    static std::string languageForSystem(std::string_view systemLanguage);

    std::string getString(std::string_view key) const;
    // The text of `key` with every "{0}" replaced by the amount.
    std::string getStringWithAmount(std::string_view key, int amount) const;
    static std::string DefaultLanguage() { return "en"; }

    const Language* CurrentLanguage() const { return mCurrentLanguage; }
    const std::vector<std::string>& LocKeys() const { return mLocKeys; }
    bool hasLanguage(std::string_view name) const;
    // A loaded language by name, nullptr when it is not loaded.
    const Language* language(std::string_view name) const;

  private:
    std::vector<std::string> mLocKeys{"en", "ru", "de", "fr"};
    std::map<std::string, Language, std::less<>> mLanguages;
    const Language* mCurrentLanguage = nullptr;
};
