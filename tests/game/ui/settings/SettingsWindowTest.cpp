// The settings window: the switches, when it saves, the policy button and the language.
#include "game/ui/settings/SettingsFixture.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/io/Storage.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/core/SoundManager.h"
#include "game/ui/settings/SettingsWindow.h"
#include "game/ui/settings/SoundButtonScript.h"

namespace {

// Opens the settings window and compares what it shows with the state behind it: Game for hard
// mode, SoundManager for sound, LanguageSetting for the language. A switch is a pair of buttons of
// which one is visible, so a test has to press the visible one. Closing writes the save file if
// something was changed, which saved() detects by the file's presence. The language has a file of
// its own and leaves the save alone. Conditions are set before open(), because the window takes
// them in when it is shown.
class SettingsWindowTest : public SettingsFixture {
  protected:
    std::shared_ptr<SettingsWindow> open() {
        auto window = std::make_shared<SettingsWindow>();
        window->show();
        // EXPECT instead of ASSERT, because this function returns a value and ASSERT works only in
        // void ones.
        EXPECT_NE(window->CurrentPanel(), nullptr);
        frames(30);
        return window;
    }
    // A null button counts as inactive, and so does one hidden through its parent.
    static bool active(engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }
    bool saved() const { return file(Game::SAVE_FILE).has_value(); }
    // Clears what was written earlier, so that saved() afterwards speaks of a new save.
    void forgetSave() { engine::Storage::remove(Game::SAVE_FILE); }
};

TEST_F(SettingsWindowTest, HardModeNotEarnedHidesItsSwitchShowsTheHintAndIgnoresTaps) {
    Game::HardmodeAvailable = false;
    auto window = open();
    EXPECT_FALSE(active(window->HardmodeOnButton()));
    EXPECT_FALSE(active(window->HardmodeOffButton()));
    ASSERT_NE(window->HardmodeDisabled(), nullptr);
    EXPECT_TRUE(window->HardmodeDisabled()->activeSelf());
    EXPECT_EQ(text(*window, "body/hardmode_hint"), Game::Loc().getString("settings.hardmodehint"));

    // A tap where the switch would be lands on the locked picture, which takes no taps.
    engine::GameObject* disabled = window->HardmodeDisabled();
    engine::Vec3 corners[4];
    disabled->rectTransform()->worldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    const engine::Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // Press and release get a frame each, so that the input is processed as two separate phases of
    // one tap.
    engine::Input::injectTouch(1, engine::TouchPhase::Began, at);
    frames(1);
    engine::Input::injectTouch(1, engine::TouchPhase::Ended, at);
    frames(1);
    // Calls the handler directly, past the hidden buttons: the handler itself has to refuse while
    // hard mode is not earned.
    window->handleHardmodeClick();
    EXPECT_FALSE(Game::Hardmode);
    EXPECT_FALSE(window->Changed());
}

TEST_F(SettingsWindowTest, EarnedHardModeShowsTheSwitchOfItsStateAndEachPressFlipsIt) {
    Game::HardmodeAvailable = true;
    Game::Hardmode = false;
    auto window = open();
    EXPECT_EQ(child(*window, "body/hardmode_hint"), nullptr); // removed at the end of the frame
    EXPECT_FALSE(window->HardmodeDisabled()->activeSelf());
    EXPECT_TRUE(active(window->HardmodeOffButton()));
    EXPECT_FALSE(active(window->HardmodeOnButton()));

    // The visible button shows the present state, so pressing "off" turns hard mode on and the two
    // buttons change places.
    window->HardmodeOffButton()->press();
    EXPECT_TRUE(Game::Hardmode);
    EXPECT_TRUE(active(window->HardmodeOnButton()));
    EXPECT_FALSE(active(window->HardmodeOffButton()));
    window->HardmodeOnButton()->press();
    EXPECT_FALSE(Game::Hardmode);
    // Hard mode is back where it began, yet the window still counts as changed; it notes presses
    // and does not compare values.
    EXPECT_TRUE(window->Changed());
}

TEST_F(SettingsWindowTest, ClosingSavesAfterAnyChangeEvenOneUndoneAndNeverWithout) {
    struct Case {
        int soundPresses;
        const char* close;
        bool saves;
    };
    // Two presses bring the sound back to its first state and still save; no press means no save,
    // whichever button closes the window.
    for (const Case& c : {Case{2, "ok_button", true}, Case{1, "caption/close_button", true},
                          Case{0, "ok_button", false}, Case{0, "caption/close_button", false}}) {
        SCOPED_TRACE(testing::Message() << c.soundPresses << " presses, " << c.close);
        // The sound manager is a singleton and keeps its state between cases, so it is reset
        // before the window reads it.
        SoundManager::GetInstance().SetDisabled(false);
        auto window = open();
        forgetSave();
        for (int i = 0; i < c.soundPresses; ++i) {
            // Chosen again on each pass, because every press swaps the visible button.
            engine::Button* shown = active(window->SoundOnButton()) ? window->SoundOnButton()
                                                                    : window->SoundOffButton();
            ASSERT_TRUE(active(shown));
            shown->press();
        }
        EXPECT_EQ(SoundManager::GetInstance().IsDisabled(), c.soundPresses % 2 == 1);
        bool closedOk = false;
        window->OnHide() += [&](bool ok) { closedOk = ok; };
        press(*window, c.close);
        EXPECT_TRUE(window->Closed());
        // Here the close button counts as a successful close too, unlike in the rating windows,
        // where it must not start a review.
        EXPECT_TRUE(closedOk);
        EXPECT_EQ(saved(), c.saves);
        // Lets the old panel fade away before the next case opens another.
        frames(30);
    }
}

TEST_F(SettingsWindowTest, PolicyButtonTakesTapsOnlyWhereTheCountryHasAPolicy) {
    for (bool hasPolicy : {true, false}) {
        SCOPED_TRACE(hasPolicy);
        privacy->hasPolicy = hasPolicy;
        privacy->calls().clear();
        auto window = open();
        ASSERT_NE(window->PolicyButton(), nullptr);
        EXPECT_EQ(window->PolicyButton()->interactable(), hasPolicy);
        // Pressed in both cases: a button that is not interactable must swallow the press, leaving
        // the count at 0.
        window->PolicyButton()->press();
        EXPECT_EQ(privacy->calls().count("ShowPrivacyForm"), hasPolicy ? 1 : 0);
        EXPECT_EQ(text(*window, "body/policy_button/text"),
                  Game::Loc().getString("settings.policy"));
        // Removes the panel without a fade, so the next pass need not wait for one.
        window->destroy(true);
    }
}

TEST_F(SettingsWindowTest, LanguageChangesEveryKeyedTextAtOnceAndSurvivesARestartApartFromTheSave) {
    // Fixes the device's language, so that the choice "System" means English whatever machine runs
    // the test.
    engine::Device::setSystemLanguage("en-US");
    startGame();
    Game::save();
    // Kept in full, so the later checks compare the contents and not just whether a save exists.
    const std::optional<std::string> saveBefore = file(Game::SAVE_FILE);
    ASSERT_TRUE(saveBefore);
    // A text of the scene behind, set by its own code from a key.
    auto* behind = engine::GameObject::create("behind", nullptr, true);
    auto& next = behind->addComponent<engine::Text>();
    next.setText(Game::Loc().getString("next"));

    auto window = open();
    EXPECT_EQ(text(*window, "caption/text"), "Settings");
    EXPECT_EQ(text(*window, "body/language_value"), "System");
    // System, English, Russian: two steps on.
    press(*window, "body/language_next_button");
    press(*window, "body/language_next_button");
    EXPECT_EQ(LanguageSetting::Choice(), "ru");
    EXPECT_EQ(text(*window, "caption/text"), "Настройки");
    EXPECT_EQ(text(*window, "body/sound_text"), "Звук");
    EXPECT_EQ(text(*window, "body/language_value"), "Русский");
    // The first check expects the text in the new language. The second rules out that both sides
    // are still English.
    EXPECT_EQ(next.text(), Game::Loc().getString("next"));
    EXPECT_NE(next.text(), "Next");
    press(*window, "ok_button");
    // A changed language alone does not touch the save file, even when the window is closed with
    // OK.
    EXPECT_EQ(file(Game::SAVE_FILE), saveBefore);

    // A new process: the choice is read back, the save file is as it was.
    LanguageSetting::load();
    // The choice has to be loaded before the game starts, so that the new start picks Russian
    // although the device still says English.
    startGame();
    EXPECT_EQ(Game::Loc().CurrentLanguage()->Name(), "ru");
    EXPECT_EQ(file(Game::SAVE_FILE), saveBefore);

    // Back to the system's language, which the device says is German now.
    engine::Device::setSystemLanguage("de-DE");
    // The device's language is changed first, since returning to SYSTEM looks it up at once.
    LanguageSetting::setChoice(LanguageSetting::SYSTEM);
    EXPECT_EQ(Game::Loc().CurrentLanguage()->Name(), "de");
    LanguageSetting::load();
    EXPECT_EQ(LanguageSetting::Choice(), LanguageSetting::SYSTEM);
}

TEST_F(SettingsWindowTest, ADamagedOrUnknownLanguageChoiceFallsBackToTheSystemLanguage) {
    engine::Device::setSystemLanguage("fr-FR");
    // An unknown code, broken XML and an empty file.
    for (const char* content : {"<language choice=\"xx\" />", "<lang", ""}) {
        SCOPED_TRACE(content);
        putFile(LanguageSetting::FILE, content);
        engine::LogCapture log;
        LanguageSetting::load();
        startGame();
        EXPECT_EQ(LanguageSetting::Choice(), LanguageSetting::SYSTEM);
        // French differs from the English of the other tests, so this shows that the device's
        // language was really used.
        EXPECT_EQ(Game::Loc().CurrentLanguage()->Name(), "fr");
        // The log entry has to name the file, so that the fallback can be traced to it.
        EXPECT_TRUE(log.contains(LanguageSetting::FILE)) << log.text();
    }
}

TEST_F(SettingsWindowTest, SoundButtonShowsOneOfItsButtonsAndBothRunTheListener) {
    auto* root = engine::GameObject::create(
        "switch", &engine::GameObject::findInScene("canvas")->transform(), true);
    // The two children are there, named "on" and "off", before the script is added, so that it can
    // find them.
    for (const char* name : {"on", "off"})
        engine::GameObject::create(name, &root->transform(), true)->addComponent<engine::Button>();
    auto& widget = root->addComponent<SoundButtonScript>();
    int clicks = 0;
    widget.addListener([&] { ++clicks; });
    widget.setOn();
    EXPECT_TRUE(widget.On()->gameObject().activeSelf());
    EXPECT_FALSE(widget.Off()->gameObject().activeSelf());
    widget.On()->press();
    // The test switches sides itself between the presses. One listener serves both buttons, so one
    // press on each gives 2.
    widget.setOff();
    EXPECT_FALSE(widget.On()->gameObject().activeSelf());
    EXPECT_TRUE(widget.Off()->gameObject().activeSelf());
    widget.Off()->press();
    EXPECT_EQ(clicks, 2);
}

} // namespace
