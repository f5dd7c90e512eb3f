// The language choice and its file.
#include "game/core/LanguageSetting.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"

#include <algorithm>
#include <map>
#include <optional>

using engine::Log;
using engine::logLine;

namespace {

// `loaded` tells "not read yet" apart from a "system" that was really the result of reading, so a
// missing file is looked for once and not on every call to Choice().
struct State {
    bool loaded = false;
    std::string choice = LanguageSetting::SYSTEM;
};

// The function-local static is built on first use, so the state is ready even for a caller that
// runs during static initialisation.
State& state() {
    static State s;
    return s;
}

// The match is exact and case-sensitive: "de" passes, "DE" does not.
bool isChoice(std::string_view choice) {
    const auto& choices = LanguageSetting::Choices();
    return std::find(choices.begin(), choices.end(), choice) != choices.end();
}

// Every failure ends in "system"; a missing file does so without a warning, since that is the
// normal case before a choice is made. Nothing is written here, so a damaged file stays as it is
// until setChoice stores a different choice.
std::string readChoice() {
    const std::optional<std::string> text = engine::Storage::read(LanguageSetting::FILE);
    if (!text)
        return LanguageSetting::SYSTEM;
    engine::XmlDocument doc;
    if (!doc.parse(*text) || doc.root().name() != "language") {
        Log::warning(logLine(LanguageSetting::FILE, " does not read; using the system language"));
        return LanguageSetting::SYSTEM;
    }
    const std::string choice = doc.root().attribute("choice", "");
    if (!isChoice(choice)) {
        Log::warning(logLine(LanguageSetting::FILE, ": unknown language choice \"", choice,
                             "\"; using the system language"));
        return LanguageSetting::SYSTEM;
    }
    return choice;
}

void ensureLoaded() {
    if (!state().loaded)
        LanguageSetting::load();
}

// Matches the whole text of a component, never a part of it. Each text is looked up once, so with
// A -> B and B -> C in the map a label showing A ends as B, not C.
void relabel(engine::GameObject& object,
             const std::map<std::string, std::string, std::less<>>& replacements) {
    for (engine::Text* text : object.getComponentsInChildren<engine::Text>(true)) {
        const auto it = replacements.find(text->text());
        if (it != replacements.end())
            text->setText(it->second);
    }
}

} // namespace

const std::vector<std::string>& LanguageSetting::Choices() {
    static const std::vector<std::string> choices{SYSTEM, "en", "ru", "de", "fr"};
    return choices;
}

const std::string& LanguageSetting::Choice() {
    ensureLoaded();
    return state().choice;
}

// Reads even when already loaded. It only replaces the stored choice: no language is selected and
// OnChanged is not raised.
void LanguageSetting::load() {
    state().choice = readChoice();
    state().loaded = true;
}

// "system" is resolved again on each call, so the result follows what the device reports at that
// moment.
std::string LanguageSetting::effectiveLanguage() {
    const std::string& choice = Choice();
    if (choice == SYSTEM)
        return Localization::languageForSystem(engine::Device::systemLanguage());
    return choice;
}

void LanguageSetting::setChoice(std::string_view choice) {
    if (!isChoice(choice)) {
        Log::warning(logLine("language: unknown choice \"", choice, "\" ignored"));
        return;
    }
    ensureLoaded();
    // Must be taken before the choice is replaced below; afterwards the old language could no
    // longer be worked out.
    const std::string before = effectiveLanguage();
    if (state().choice != choice) {
        state().choice = std::string(choice);
        engine::XmlWriter writer;
        writer.declaration();
        writer.startElement("language");
        writer.attribute("choice", state().choice);
        if (!engine::Storage::writeAtomic(FILE, writer.finish()))
            Log::error(logLine("language: could not write ", FILE,
                               "; the choice holds until the game is closed"));
    }
    const std::string after = effectiveLanguage();
    Log::info(logLine("language: ", state().choice, " (", after, ")"));
    // A new choice need not mean a new language: going from "system", where that resolves to "de",
    // to "de" itself writes the file but leaves the screen and the listeners alone.
    if (after == before)
        return;
    // The order matters: the new language is selected first, labels are swapped next, and
    // listeners run last, so what they set is not overwritten by the swap.
    Localization& localization = Game::Loc();
    localization.selectLanguage(after);
    relabelScenes(localization, before, after);
    OnChanged.raise();
}

void LanguageSetting::relabelScenes(const Localization& localization, std::string_view from,
                                    std::string_view to) {
    const Localization::Language* source = localization.language(from);
    const Localization::Language* target = localization.language(to);
    if (!source || !target || source == target)
        return;
    // A string two keys share in the old language is left alone: which key it came from is
    // not known. Its owner sets it again on OnChanged when it cares.
    std::map<std::string, std::string, std::less<>> replacements;
    // Collected first and erased after the loop. If three keys share a text and translate to X, Y
    // and X, erasing at the second key would let the third insert the text again as if it were
    // unambiguous.
    std::map<std::string, bool, std::less<>> ambiguous;
    for (const auto& [key, text] : source->Strings()) {
        // An empty source string would match every blank label and fill it with words.
        if (text.empty())
            continue;
        const auto translated = target->Strings().find(key);
        if (translated == target->Strings().end())
            continue;
        // emplace keeps the first translation when the text is already there. Keys that share both
        // the old text and the new one do not conflict, so that text is still replaced.
        auto [it, inserted] = replacements.emplace(text, translated->second);
        if (!inserted && it->second != translated->second)
            ambiguous[text] = true;
    }
    for (const auto& [text, unused] : ambiguous) {
        (void)unused;
        replacements.erase(text);
    }
    std::vector<engine::Scene*> scenes = engine::SceneManager::scenes();
    scenes.push_back(engine::SceneManager::persistentScene());
    for (engine::Scene* scene : scenes)
        for (engine::GameObject* root : scene->rootObjects())
            relabel(*root, replacements);
}

namespace {
// Resetting `loaded` along with the choice makes the next Choice() read the file again, as a new
// process would; clearing OnChanged drops listeners from before the reset.
const engine::StaticState::Registration registration{"LanguageSetting",
                                                     engine::StaticState::Stage::Values, [] {
                                                         state() = State{};
                                                         LanguageSetting::OnChanged.clear();
                                                     }};
} // namespace
