// The player's choice of language: the system's or one of the four the game ships. It lives in
// its own small file in the data folder, not in the save file, so choosing a language never
// rewrites the player's progress and a damaged choice costs nothing but the choice.
#pragma once

#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

class Localization;

class LanguageSetting {
  public:
    static constexpr const char* FILE = "language.xml";
    static constexpr const char* SYSTEM = "system";

    // "system", then the languages in the order the settings window offers them.
    static const std::vector<std::string>& Choices();
    // The stored choice ("system" until one is made, or when the file does not read).
    static const std::string& Choice();
    // Reads the file again (start-up; tests of a restart).
    static void load();
    // Stores the choice, selects the language it names and re-labels what is on screen. An
    // unknown choice is logged and ignored.
    static void setChoice(std::string_view choice);
    // The language code the choice stands for now ("en" ... "fr").
    static std::string effectiveLanguage();

    // Raised after the current language changed; whoever set texts from keys sets them again.
    static inline engine::Event<> OnChanged;

    // Texts on screen that show a string of `from` are given the same key's string of `to`:
    // what the scenes' own code set from a key follows the language without each screen
    // knowing of the switch. A text made of several strings keeps its words until its owner
    // sets it again.
    static void relabelScenes(const Localization& localization, std::string_view from,
                              std::string_view to);
};
