// Game state: start-up, root attributes of the save file, gold text, frame prices, the
// current picture, gift scores, level index and the developer operations.
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "engine/io/Xml.h"
#include "game/core/SaveSections.h"
#include "game/core/SoundSettings.h"
#include "game/core/User.h"
#include "game/core/XUtils.h"

// Checks the game's static state from outside: a test puts save text on the in-memory disk, starts
// the game, then reads the fields of Game and its user, or saves and searches the text written
// back. That state is shared, so the order of calls matters. startGame() resets it before reading
// the disk, whereas Game::load() alone reads over what is already there. Replaced configuration
// text has to be in place before startGame().
class GameTest : public CoreFixture {};

TEST(GameCurrency, ShortGoldText) {
    struct Case {
        int value;
        const char* text;
    };
    // The unit is chosen before rounding: 999999 is below a million, so it is divided by 1000, and
    // 999.999 rounds to 1000.0K.
    const Case cases[] = {{0, "0"},          {999, "999"},        {1000, "1.0K"},
                          {1500, "1.5K"},    {999999, "1000.0K"}, {1000000, "1.0M"},
                          {2500000, "2.5M"}, {-5, "-5"}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::currencyStr(c.value), c.text) << c.value;
}

TEST_F(GameTest, RootAttributesAndTheirFallbacks) {
    struct Case {
        const char* attributes;
        bool hardmode, rateUsShown, noAds;
        int freeSkips;
    };
    // Two flags borrow from another attribute when their own is absent: hardmode takes
    // hardmode_available, and rateus_shown takes noads_x, as in the third row. An attribute that
    // is present wins, so hardmode="FALSE" gives false, in either letter case.
    const Case cases[] = {
        {R"(hardmode_available="true")", true, false, false, 0},
        {R"(hardmode_available="true" hardmode="FALSE")", false, false, false, 0},
        {R"(noads_x="true")", false, true, true, 0},
        {R"(noads_x="True" rateus_shown="false" freeskips="3")", false, false, true, 3},
        // Values that do not parse count as absent.
        {R"(hardmode_available="true" hardmode="yes" freeskips="3x")", true, false, false, 0},
    };
    for (const Case& c : cases) {
        putFile("savedata",
                std::string("<data ") + c.attributes + R"(><user name="default" /></data>)");
        startGame();
        EXPECT_EQ(Game::Hardmode, c.hardmode) << c.attributes;
        EXPECT_EQ(Game::RateUsShown, c.rateUsShown) << c.attributes;
        EXPECT_EQ(Game::NoAds, c.noAds) << c.attributes;
        EXPECT_EQ(Game::FreeSkips, c.freeSkips) << c.attributes;
    }
}

TEST_F(GameTest, SoundSwitchIsCarriedBothWays) {
    putFile("savedata", R"(<data sound_enabled="false"><user name="default" /></data>)");
    startGame();
    EXPECT_TRUE(SoundSettings::IsDisabled());
    Game::save();
    EXPECT_NE(file("savedata")->find("sound_enabled=\"false\""), std::string::npos);

    // Absent: the switch stays as it was.
    putFile("savedata", R"(<data><user name="default" /></data>)");
    // Loaded without startGame(), so the switch turned off above is the value that has to survive.
    Game::load();
    EXPECT_TRUE(SoundSettings::IsDisabled());
}

TEST_F(GameTest, CheckInitLoadsOnce) {
    putFile("savedata", R"(<data><user name="default" gold="40" /></data>)");
    engine::LogCapture log;
    Game::checkInit();
    Game::checkInit();
    EXPECT_EQ(log.count("loading savedata from: /data/savedata"), 1);
    EXPECT_EQ(Game::User().Gold(), 40);
}

TEST_F(GameTest, OnlyTheDefaultUserIsLoaded) {
    // The wanted user comes after another user and an unknown element; 40 would mean the first one
    // was taken.
    putFile("savedata", R"(<data><user name="other" gold="40" /><extra />
                           <user name="default" gold="7" /></data>)");
    startGame();
    EXPECT_EQ(Game::User().Gold(), 7);
    EXPECT_TRUE(Game::load());
}

TEST_F(GameTest, AFeatureSectionPlugsIntoLoadAndSave) {
    putFile("savedata", R"(<data><user name="default" /><extra value="5" /></data>)");
    startGame();
    std::vector<std::string> calls;
    int value = 0;
    SaveSection extra;
    extra.name = "extra";
    extra.beforeLoad = [&] { calls.push_back("before"); };
    extra.load = [&](const engine::XmlNode& node) {
        value = XUtils::parseInt(node.attribute("value", "")).value_or(-1);
    };
    extra.afterLoad = [&](bool fileRead) { calls.push_back(fileRead ? "after read" : "after"); };
    // Writing 5 + 1 shows that the saved text comes from this callback and is not copied from the
    // old file.
    extra.save = [&](engine::XmlWriter& writer) { writer.attribute("value", value + 1); };
    SaveSections::add(extra);
    EXPECT_TRUE(Game::load());
    EXPECT_EQ(value, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after read"}));
    Game::save();
    // After the game's own sections, in registration order.
    const std::string text = *file("savedata");
    EXPECT_NE(text.find("</rvmeter>\n  <extra value=\"6\" />\n</data>"), std::string::npos) << text;

    extra.shouldSave = [] { return false; };
    // Registering the name again has to displace the first section, which has no shouldSave and
    // would still write its element.
    SaveSections::add(extra);
    Game::save();
    EXPECT_EQ(file("savedata")->find("<extra"), std::string::npos);
}

TEST_F(GameTest, NoSaveFileStartsFromDefaults) {
    EXPECT_FALSE(Game::load());
    EXPECT_EQ(Game::User().Gold(), 0);
    EXPECT_EQ(Game::AbTestGroup, "Default");
}

TEST_F(GameTest, NextFrameUnlockPriceRepeatsTheLast) {
    startGame();
    // Each framed picture moves on to the next price; after the third price the last one repeats,
    // so the fourth and fifth cost 300 too.
    const int expected[] = {100, 200, 300, 300, 300};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Game::getNextUnlockFrameCost(), expected[i]) << i;
        Game::User().setFrame(4 + i, true, false);
    }
    engine::Resources::setMemory("config", R"(<gamedata unlock_frame_costs="50" />)");
    startGame();
    Game::User().setFrame(9, true, false);
    EXPECT_EQ(Game::getNextUnlockFrameCost(), 50);
}

TEST_F(GameTest, GiftScoresAroundTheTotalProgress) {
    startGame();
    // Patched main gift scores: 10, 20, 40, 60, 100, 30, 0, 0, 0.
    struct Case {
        int total, previous, current;
    };
    // At total 4 the previous score is entry 3, 60, and the current one is entry 4, 100. The
    // totals have to rise from row to row, because the loop only increments and never resets the
    // user.
    const Case cases[] = {{0, 0, 10}, {1, 10, 20}, {4, 60, 100}, {5, 100, 0}, {40, 0, 0}};
    for (const Case& c : cases) {
        while (Game::User().TotalProgress() < c.total)
            Game::User().incTotalProgress();
        EXPECT_EQ(Game::PreviousGiftScore(), c.previous) << c.total;
        EXPECT_EQ(Game::CurrentGiftScore(), c.current) << c.total;
    }
}

TEST_F(GameTest, CurrentPictureAndLevelIndex) {
    startGame();
    EXPECT_EQ(Game::CurrentMuseumDesc(), Game::MainMuseumDesc());
    EXPECT_EQ(Game::CurrentCollectionDesc()->CollectionId(), "impress");
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/monet_water");
    Game::User().CurrentMuseum().setSelected("impress", 2);
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/degas_dance");
    EXPECT_EQ(Game::CurrentLevelIndex(), 2);

    Game::User().setCurrentMuseumId("mainsecret");
    Game::User().CurrentMuseum().setSelected("hidden", 1);
    // Picture 1 of the secret museum gives 1000000 + 1, apart from the small indices of the main
    // museum.
    EXPECT_EQ(Game::CurrentLevelIndex(), 1000001);

    // Taken from the main museum while the secret one is current, so getting it back shows that
    // the source comes before the museum's selection.
    const Config::PictureDesc* special = Game::MainMuseumDesc()->PictureArray()[5];
    Game::setSpecialPictureSource([special] { return special; });
    EXPECT_EQ(Game::CurrentPictureDesc(), special);
}

TEST_F(GameTest, RestartKeepsTheFlagsAndForgetsTheProgress) {
    startGame();
    Game::User().incGold(70);
    Game::FreeSkips = 4;
    Game::save();
    Game::restart();
    EXPECT_EQ(Game::User().Gold(), 0);
    EXPECT_EQ(Game::FreeSkips, 4);
    // The save above wrote gold 70 to savedata; restart saves again, which pushes that file into
    // the backup.
    EXPECT_NE(file("savedata.bak")->find("gold=\"70\""), std::string::npos);
}

TEST_F(GameTest, CheatsStartFromACompletedMuseum) {
    // startGame() would not do here: Cheats has to be set after the reset and before checkInit()
    // reads it.
    Game::resetForTests();
    Game::Cheats = true;
    Game::checkInit();
    EXPECT_EQ(Game::User().Gold(), 100000);
    for (const auto& collection : Game::MainMuseumDesc()->Collections())
        EXPECT_TRUE(Game::User().MainMuseum().isComplete(collection->CollectionId()));
    EXPECT_TRUE(file("savedata").has_value());
}
