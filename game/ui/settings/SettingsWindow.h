// The settings window of the gallery: sound effects on or off, hard mode on or off once it is
// earned, the language, and the privacy policy where the player's country has one. Sound and
// hard mode are part of the save file and are saved when the window closes after a change;
// the language is kept in its own file the moment it is chosen. Closing (the cross or OK)
// always counts as successful.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class SettingsWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_settings_pref";

    template <class State>
    static std::shared_ptr<SettingsWindow> open(WindowHost<State>& host, State state) {
        return host.open(std::make_shared<SettingsWindow>(), state);
    }

    void show() override;
    void updateButtonStates();
    void handleSoundClick();
    void handleHardmodeClick();
    void handlePolicyClick();
    void handleCloseClick();
    // Steps through the language choices (system, English, Russian, German, French).
    void handleLanguageClick(int step);

    bool Changed() const { return mChanged; }
    engine::Button* SoundOnButton() const { return mSoundOnButton.get(); }
    engine::Button* SoundOffButton() const { return mSoundOffButton.get(); }
    engine::Button* HardmodeOnButton() const { return mHardmodeOnButton.get(); }
    engine::Button* HardmodeOffButton() const { return mHardmodeOffButton.get(); }
    engine::GameObject* HardmodeDisabled() const { return mHardmodeDisabled.get(); }
    engine::Button* PolicyButton() const { return mPolicyButton.get(); }

    // What the language row shows for a choice: the system's in the current language, each
    // language by its own name.
    static std::string choiceLabel(const std::string& choice);

  private:
    void onLanguageChanged() override;
    void showLanguage();

    engine::Ref<engine::Button> mSoundOnButton;
    engine::Ref<engine::Button> mSoundOffButton;
    engine::Ref<engine::Button> mHardmodeOnButton;
    engine::Ref<engine::Button> mHardmodeOffButton;
    engine::Ref<engine::GameObject> mHardmodeDisabled;
    engine::Ref<engine::Button> mPolicyButton;
    bool mChanged = false;
};
