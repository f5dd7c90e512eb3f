// Texts by key for scene files.
#include "game/startup/LocalizedTextScript.h"

#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"

// Puts a language file's text into the Text on the same object, at start and again on each
// language change. The lookup answers nullopt for an empty key, no current language or an unknown
// key, and the Text then keeps what it shows.
std::optional<std::string> LocalizedTextScript::lookUp(std::string_view key) {
    if (key.empty())
        return std::nullopt;
    Game::checkInit();
    const Localization::Language* language = Game::Loc().CurrentLanguage();
    if (!language)
        return std::nullopt;
    const auto it = language->Strings().find(key);
    if (it == language->Strings().end())
        return std::nullopt;
    return it->second;
}

void LocalizedTextScript::start() {
    apply();
    // The handler captures this, so the connection must be cut in onDestroy.
    mLanguageChanged = LanguageSetting::OnChanged.subscribe([this] { apply(); });
}

void LocalizedTextScript::onDestroy() {
    mLanguageChanged.disconnect();
}

void LocalizedTextScript::apply() {
    if (auto* text = getComponent<engine::Text>())
        if (std::optional<std::string> localized = lookUp(key))
            text->setText(*localized);
}
