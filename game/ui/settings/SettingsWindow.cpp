// The settings window.
#include "game/ui/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/core/SoundManager.h"
#include "game/services/PlinkoraSDK.h"
#include "game/services/PrivacyManager.h"

#include <algorithm>

namespace {
// Shows and changes the player's settings. show() connects the controls, and each click handler
// changes the global setting first and then redraws from it, so the window keeps no copy that
// could drift. Sound and hard mode each use a pair of buttons of which at most one is visible.
// Their handlers set mChanged, which makes handleCloseClick save the game; the language goes
// through LanguageSetting and leaves mChanged alone.
void setActive(engine::Button* button, bool active) {
    if (button)
        button->gameObject().setActive(active);
}
} // namespace

void SettingsWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "settings.title");
    setLocalizedText("caption/text_dark", "settings.title");

    mSoundOnButton = connectButton("body/sound_on_button", [this] { handleSoundClick(); });
    // Both buttons of a pair run the same toggling handler, since the visible one already tells
    // the current state.
    mSoundOffButton = connectButton("body/sound_off_button", [this] { handleSoundClick(); });
    mHardmodeOnButton = connectButton("body/hardmode_on_button", [this] { handleHardmodeClick(); });
    mHardmodeOffButton =
        connectButton("body/hardmode_off_button", [this] { handleHardmodeClick(); });
    mHardmodeDisabled = findChild("body/hardmode_disabled");
    setLocalizedText("body/sound_text", "settings.sound");
    setLocalizedText("body/hardmode_text", "settings.hardmode");

    if (engine::GameObject* hint = findChild("body/hardmode_hint")) {
        // The hint is only for players without hard mode: it is removed once the mode is available
        // and given its text otherwise.
        if (Game::HardmodeAvailable)
            engine::GameObject::destroy(hint);
        else
            setLocalizedText("body/hardmode_hint", "settings.hardmodehint");
    }

    setLocalizedText("body/language_text", "settings.language");
    connectButton("body/language_prev_button", [this] { handleLanguageClick(-1); });
    connectButton("body/language_next_button", [this] { handleLanguageClick(1); });
    showLanguage();

    if (engine::GameObject* policy = findChild("body/policy_button")) {
        mPolicyButton = policy->getComponent<engine::Button>();
        // Without a policy for the country the button stays visible but can't be pressed, and no
        // handler is connected. Its caption is set in both cases.
        if (PlinkoraSDK::Privacy().CountryHasPolicy())
            connectButton("body/policy_button", [this] { handlePolicyClick(); });
        else if (auto* button = mPolicyButton.get())
            button->setInteractable(false);
        setLocalizedText("body/policy_button/text", "settings.policy");
    }

    connectButton("ok_button", [this] { handleCloseClick(); });
    setLocalizedText("ok_button/text", "ok");
    applyAppear(true, false);
    // Needs the button references stored above; until this call both buttons of each pair keep the
    // state the panel was built with.
    updateButtonStates();
}

void SettingsWindow::updateButtonStates() {
    const bool soundOn = !SoundManager::GetInstance().IsDisabled();
    setActive(mSoundOnButton.get(), soundOn);
    setActive(mSoundOffButton.get(), !soundOn);
    const bool available = Game::HardmodeAvailable;
    // While hard mode is unavailable both its buttons are hidden and the disabled mark takes their
    // place; otherwise exactly one button shows.
    setActive(mHardmodeOnButton.get(), available && Game::Hardmode);
    setActive(mHardmodeOffButton.get(), available && !Game::Hardmode);
    if (engine::GameObject* disabled = mHardmodeDisabled.get())
        disabled->setActive(!available);
}

void SettingsWindow::handleSoundClick() {
    SoundManager& sound = SoundManager::GetInstance();
    sound.SetDisabled(!sound.IsDisabled());
    mChanged = true;
    updateButtonStates();
}

void SettingsWindow::handleHardmodeClick() {
    if (!Game::HardmodeAvailable)
        return;
    Game::Hardmode = !Game::Hardmode;
    mChanged = true;
    updateButtonStates();
}

void SettingsWindow::handlePolicyClick() {
    PlinkoraSDK::Privacy().ShowPrivacyForm();
}

void SettingsWindow::handleCloseClick() {
    // A second close, such as a tap on OK right after the cross, must not save and hide again.
    if (Closed())
        return;
    if (mChanged)
        Game::save();
    hide(true);
}

void SettingsWindow::handleLanguageClick(int step) {
    const auto& choices = LanguageSetting::Choices();
    const auto at = std::find(choices.begin(), choices.end(), LanguageSetting::Choice());
    const int count = static_cast<int>(choices.size());
    // A stored choice that is not in the list counts as the first one, so stepping still works.
    const int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
    // Wraps at both ends: with 5 choices, index 0 and step -1 give (-1 + 5) % 5 = 4, and index 4
    // and step 1 give 0. The list must not be empty, as count is the divisor.
    const int next = ((index + step) % count + count) % count;
    // Every keyed text of this window and of the screen behind follows at once (OnChanged).
    LanguageSetting::setChoice(choices[static_cast<size_t>(next)]);
    showLanguage();
}

std::string SettingsWindow::choiceLabel(const std::string& choice) {
    // The system choice is not a language, so it has its own key; any other choice is appended to
    // "language." to form the key.
    if (choice == LanguageSetting::SYSTEM)
        return Game::Loc().getString("settings.language.system");
    return Game::Loc().getString("language." + choice);
}

void SettingsWindow::showLanguage() {
    setText("body/language_value", choiceLabel(LanguageSetting::Choice()));
}

void SettingsWindow::onLanguageChanged() {
    showLanguage();
}
