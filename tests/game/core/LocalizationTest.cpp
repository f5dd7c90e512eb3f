// Texts by key in the selected language, and the language chosen from the system's.
#include "CoreFixture.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/core/Localization.h"

// Loads small language texts from memory and asks for strings by key, first on a Localization of
// its own and then through the game's start-up. SetUp replaces the empty texts of the base
// fixture, so it has to run after the base one. The system language is set back to English after
// each test, because the start-up test changes it.
class LocalizationTest : public CoreFixture {
  protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::Resources::setMemory("loc/en", R"(<loc name="en">
            <str name="ok">OK</str><str name="only.en">English only</str>
            <str name="twice">first</str><str name="twice">second</str>
            <str name="escaped">A &amp; B</str><other name="ok">no</other></loc>)");
        // The padded, upper-case name has to be found as "fr", so names are trimmed and
        // lower-cased when loaded.
        engine::Resources::setMemory("loc/fr",
                                     R"(<loc name=" FR "><str name="ok">D'accord</str></loc>)");
        engine::Resources::setMemory("loc/de", R"(<loc name="de"><str name="ok">Gut</str></loc>)");
        // A file claiming a name already loaded, and one naming no language, are ignored.
        engine::Resources::setMemory("loc/ru", R"(<loc name="en"><str name="ok">dup</str></loc>)");
    }
    void TearDown() override {
        engine::Device::setSystemLanguage("en");
        CoreFixture::TearDown();
    }
};

TEST_F(LocalizationTest, TextsOfTheSelectedLanguageWithTheKeyAsFallback) {
    Localization loc;
    EXPECT_EQ(loc.getString("ok"), "ok"); // nothing selected yet
    loc.load();
    EXPECT_EQ(loc.CurrentLanguage()->Name(), "en");
    EXPECT_EQ(loc.getString("ok"), "OK");
    // When a key is repeated in one file, the later text wins.
    EXPECT_EQ(loc.getString("twice"), "second");
    EXPECT_EQ(loc.getString("escaped"), "A & B");
    EXPECT_FALSE(loc.hasLanguage("ru"));

    loc.selectLanguage("fr");
    EXPECT_EQ(loc.getString("ok"), "D'accord");
    // No fallback to English.
    EXPECT_EQ(loc.getString("only.en"), "only.en");
    // Selecting a language that was not loaded changes nothing: French stays.
    loc.selectLanguage("es");
    EXPECT_EQ(loc.getString("ok"), "D'accord");
    EXPECT_FALSE(loc.loadLanguageText("<loc><str name=\"a\">b</str></loc>", "test"));
    EXPECT_FALSE(loc.loadLanguageText("<loc name=\"x\">", "test"));
}

TEST_F(LocalizationTest, StartUpFollowsTheSystemLanguage) {
    struct Case {
        const char* system;
        const char* ok;
    };
    // No Spanish text is loaded, so "es" starts in English.
    const Case cases[] = {{"fr", "D'accord"}, {"de", "Gut"}, {"es", "OK"}, {"en", "OK"}};
    for (const Case& c : cases) {
        engine::Device::setSystemLanguage(c.system);
        startGame();
        EXPECT_EQ(Game::Loc().getString("ok"), c.ok) << c.system;
    }
    EXPECT_EQ(Localization::languageForSystem("ru"), "ru");
}
