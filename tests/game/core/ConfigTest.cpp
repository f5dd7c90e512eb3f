// The content configuration: the tree and its numbering, date windows, damaged content, and
// the main-museum patch that splices event collections into the progression.
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/User.h"

#include <vector>

namespace {

// Checks how configuration text becomes numbered museums, collections and pictures, how date
// windows open and close, and how event collections are spliced into the main museum. The loading
// tests parse into a Config of their own. The patch tests go through the whole game start: they
// put the configuration, and once a save, in place first, call startGame(), and then read the
// patched museum from Game. Order matters throughout, so collectionIds() reduces a museum to its
// identifiers in sequence.
std::vector<std::string> collectionIds(const Config::MuseumDesc& museum) {
    std::vector<std::string> ids;
    for (const auto& c : museum.Collections())
        ids.push_back(c->CollectionId());
    return ids;
}

// Local time, as the window check takes it; the time of day defaults to midnight.
int64_t at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return engine::Clock::toLocalSeconds({year, month, day, hour, minute, second});
}

} // namespace

class ConfigTest : public CoreFixture {};

TEST_F(ConfigTest, LoadsTheTreeWithRunningIndices) {
    Config config;
    config.load();
    EXPECT_EQ(config.Version(), 7);
    EXPECT_EQ(config.BonusReward(), 25);
    EXPECT_EQ(config.FrameCost(), 150);
    EXPECT_TRUE(config.ShopEnabled());
    EXPECT_EQ(config.DefaultMuseum(), "main");
    EXPECT_EQ(config.getPictureCount(), 12);

    const Config::MuseumDesc* main = config.getMuseumDesc("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(collectionIds(*main), (std::vector<std::string>{"impress", "dutch", "russian"}));
    ASSERT_EQ(main->PictureArray().size(), 7u);
    // impress holds pictures 0 to 2, so museum index 4 is the second picture of dutch, whose index
    // there is 1.
    const Config::PictureDesc* dutch1 = main->PictureArray()[4];
    EXPECT_EQ(dutch1->CollectionId(), "dutch");
    EXPECT_EQ(dutch1->IndexInCollection(), 1);
    EXPECT_EQ(dutch1->IndexInMuseum(), 4);
    EXPECT_EQ(dutch1->IndexInWorld(), 4);
    EXPECT_EQ(dutch1->Cost(), 100); // default

    // World indices run on through the museums in document order.
    const Config::MuseumDesc* secret = config.getMuseumDesc("mainsecret");
    ASSERT_NE(secret, nullptr);
    EXPECT_TRUE(secret->Secret());
    EXPECT_FALSE(main->Secret());
    EXPECT_EQ(secret->PictureArray()[1]->IndexInMuseum(), 1);
    // The seven pictures of main take world indices 0 to 6, so the second one here is 7 + 1 = 8.
    EXPECT_EQ(secret->PictureArray()[1]->IndexInWorld(), 8);

    const Config::CollectionDesc* impress = main->getCollectionDesc("impress");
    EXPECT_EQ(impress->Wall(), 2);
    EXPECT_EQ(impress->UnlockCost(), 0);
    EXPECT_EQ(impress->ShowTitle(), "impress");
    // The loader numbers collections from 1 but pictures from 0.
    EXPECT_EQ(impress->CollectionIndex(), 1);
    EXPECT_EQ(impress->Banner(), "banner_monet");
    EXPECT_EQ(impress->TitleKey(), "coll.impress");
    EXPECT_EQ(impress->picture(0)->FileName(), "monet_water");
    EXPECT_EQ(impress->picture(0)->Author(), "Painter A");
    EXPECT_EQ(main->getCollectionDesc("dutch")->UnlockCost(), 500);

    const Config::PictureDesc* boss = impress->picture(2);
    EXPECT_TRUE(boss->IsBoss());
    // IsBoss() consults this switch when called, so it takes effect on a tree that is already
    // loaded.
    Game::NoBoss = true;
    EXPECT_FALSE(boss->IsBoss());
}

TEST_F(ConfigTest, DroppedCollectionUsesUpItsNumberAndNoUnderscoreGivesNoBanner) {
    Config config;
    // Two collections are dropped, one without pictures and one without an id, and so is the
    // museum without an id.
    config.loadFromText(R"(<gamedata unlock_frame_costs="50">
      <museum id="m">
        <collection id="a"><p path="gfx/x_1" /></collection>
        <collection id="empty" />
        <collection><p path="gfx/skipped" /></collection>
        <collection id="b" allow_next="0" fogged="2"><p path="gfx/plain" /></collection>
      </museum>
      <museum><collection id="c"><p /></collection></museum>
    </gamedata>)");
    const Config::MuseumDesc* m = config.getMuseumDesc("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(config.Museums().size(), 1u);
    EXPECT_EQ(collectionIds(*m), (std::vector<std::string>{"a", "b"}));
    const Config::CollectionDesc* b = m->getCollectionDesc("b");
    // b is fourth in the text but gets 3, so just one of the two dropped collections uses up a
    // number. The skipped picture does not count: b's first picture follows a's directly, at index
    // 1.
    EXPECT_EQ(b->CollectionIndex(), 3);
    EXPECT_FALSE(b->AllowNext());
    EXPECT_TRUE(b->Fogged());
    EXPECT_EQ(b->picture(0)->IndexInMuseum(), 1);
    EXPECT_EQ(b->Banner(), "");
    EXPECT_EQ(config.UnlockFrameCosts(), std::vector<int>{50});
}

TEST(ConfigDateWindow, AcrossTheNewYearAndUnreadableWindows) {
    struct Case {
        const char* window;
        int64_t now;
        bool available;
    };
    const char* winter = "December 20, January 10";
    // The start date is open from its midnight, but the end date is closed one second after its
    // own: December 20 at 00:00:00 is inside, January 10 at 00:00:01 is not. A start later in the
    // year than the end makes the window run through the new year, so December 25 and January 5
    // are both inside. Letter case, spare spaces and a third field are ignored, yet a day needs
    // two digits, so "June 1" is unreadable.
    const Case cases[] = {
        {winter, at(2024, 1, 5, 12), true},
        {winter, at(2024, 12, 25, 12), true},
        {winter, at(2024, 1, 15, 12), false},
        {winter, at(2024, 1, 10, 0, 0, 1), false},
        {winter, at(2024, 12, 15, 12), false},
        {winter, at(2024, 12, 20, 0, 0, 0), true},
        {"June 01, August 31", at(2024, 7, 1), true},
        {"June 01, August 31", at(2024, 8, 31, 0, 0, 1), false},
        {" june 01 ,  August 31 , ignored", at(2024, 7, 1), true},
        // Unreadable windows leave the collection available.
        {"June 1, August 31", at(2024, 1, 1), true},
        {"Juin 01, August 31", at(2024, 1, 1), true},
        {"June 01", at(2024, 1, 1), true},
        {"February 29, March 10", at(2023, 1, 1), true},
        {"", at(2024, 1, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Config::dateWindowContains(c.window, c.now), c.available)
            << c.window << " at " << c.now;
}

TEST_F(ConfigTest, DamagedContentIsLoggedAndWhatIsSoundIsKept) {
    {
        engine::LogCapture log;
        Config config;
        // The text ends inside an open element, and nothing of the museum begun there is kept.
        config.loadFromText("<gamedata><museum id=\"main\">");
        EXPECT_TRUE(config.Museums().empty());
        EXPECT_TRUE(log.contains("config: not readable"));
    }
    {
        engine::LogCapture log;
        Config config;
        // Damage stays within the value it sits in: a bad wall falls back to 1 and a bad cost to
        // 100, while the gift_score beside it is kept. A list counts as one value, so "10,abc"
        // gives the whole default list and loses the readable 10.
        config.loadFromText(R"(<gamedata version="x7" unlock_frame_costs="10,abc">
          <museum id="main"><collection id="a" wall="two"><p cost="1o0" gift_score="5" /></collection></museum>
          <museum id="main"><collection id="dup"><p /></collection></museum>
        </gamedata>)");
        EXPECT_EQ(config.Version(), 0);
        EXPECT_EQ(config.UnlockFrameCosts(), (std::vector<int>{100, 200, 300}));
        ASSERT_EQ(config.Museums().size(), 1u);
        const Config::CollectionDesc* a = config.getMuseumDesc("main")->getCollectionDesc("a");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Wall(), 1);
        EXPECT_EQ(a->picture(0)->Cost(), 100);
        EXPECT_EQ(a->picture(0)->GiftScore(), 5);
        // The second museum with the same id is left out whole, not merged into the first.
        EXPECT_EQ(config.getMuseumDesc("main")->getCollectionDesc("dup"), nullptr);
        EXPECT_TRUE(log.contains("\"version\" = \"x7\" is not a number, using 0"));
        EXPECT_TRUE(log.contains("\"wall\" = \"two\""));
        EXPECT_TRUE(log.contains("museum \"main\" is defined twice"));
        EXPECT_TRUE(log.contains("unlock_frame_costs"));
    }
}

TEST_F(ConfigTest, DeepCopyOfACollectionOwnsItsPictures) {
    Config config;
    config.load();
    const Config::CollectionDesc* impress =
        config.getMuseumDesc("main")->getCollectionDesc("impress");
    Config::CollectionDesc copy(*impress);
    // The score is changed through the copy; a shared picture would show 999 in the loaded tree
    // too.
    copy.picture(0)->setGiftScore(999);
    EXPECT_EQ(impress->picture(0)->GiftScore(), 10);
    EXPECT_EQ(copy.picture(1)->Path(), "gfx/monet_bridge");
    EXPECT_EQ(copy.UnlockCost(), 0);
}

// Main museum: a (2 pictures), b (3), c (2); event collection ev (3, its middle one a boss).
constexpr const char* PATCH_CONFIG = R"(<gamedata>
  <museum id="main">
    <collection id="a" unlock_cost="0">
      <p path="gfx/a_0" gift_score="10" /><p path="gfx/a_1" gift_score="20" secret_key="1" />
    </collection>
    <collection id="b">
      <p path="gfx/b_0" gift_score="30" /><p path="gfx/b_1" gift_score="40" secret_key="1" />
      <p path="gfx/b_2" gift_score="100" />
    </collection>
    <collection id="c"><p path="gfx/c_0" gift_score="60" /><p path="gfx/c_1" gift_score="70" /></collection>
  </museum>
  <museum id="event">
    <collection id="ev" date="%s">
      <p path="gfx/e_0" gift_score="5" /><p path="gfx/e_1" boss="1" /><p path="gfx/e_2" />
    </collection>
  </museum>
</gamedata>)";

// The window goes in by text replacement, not by a format call. The pattern must contain the
// marker, or find() returns npos and replace() throws.
std::string patchConfig(const std::string& window) {
    std::string text = PATCH_CONFIG;
    text.replace(text.find("%s"), 2, window);
    return text;
}

TEST_F(ConfigTest, PatchKeepsGiftScoresAndKeysOnPositions) {
    // The text must be in memory before startGame(), which loads and patches it. This window is
    // open on the fixture's date, so ev joins the queue after a.
    engine::Resources::setMemory("config", patchConfig("January 01, February 01"));
    engine::LogCapture log;
    startGame();
    EXPECT_EQ(Game::User().MainCollectionQueue(), (std::vector<std::string>{"a", "ev", "b", "c"}));

    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    EXPECT_EQ(collectionIds(*main), (std::vector<std::string>{"a", "ev", "b", "c"}));
    // Patching renumbers the collections from 0, unlike the loader's count from 1.
    for (size_t i = 0; i < main->Collections().size(); ++i)
        EXPECT_EQ(main->Collections()[i]->CollectionIndex(), static_cast<int>(i));
    EXPECT_TRUE(main->getCollectionDesc("ev")->Available());

    std::vector<int> gifts, keys, indices;
    for (const Config::PictureDesc* p : main->PictureArray()) {
        gifts.push_back(p->GiftScore());
        keys.push_back(p->SecretKey());
        EXPECT_EQ(p->IndexInMuseum(), p->IndexInWorld());
        indices.push_back(p->IndexInMuseum());
    }
    // Scores stay with the position, not the picture: e_0 in third place takes b_0's 30 instead of
    // its own 5. Ten pictures share seven scores, so the last three get 0.
    EXPECT_EQ(gifts, (std::vector<int>{10, 20, 30, 40, 100, 60, 70, 0, 0, 0}));
    // b_1's key moves past the boss e_1 and the gift-100 picture e_2 onto b_0.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(main->getCollectionDesc("ev")->picture(2)->IndexInCollection(), 2);
    // The event museum's own descriptors are untouched.
    EXPECT_EQ(Game::EventMuseumDesc()->getCollectionDesc("ev")->picture(0)->GiftScore(), 5);
    EXPECT_TRUE(log.contains("main museum has been patched"));
}

TEST_F(ConfigTest, PatchWithoutInsertionChangesNothing) {
    engine::Resources::setMemory("config", patchConfig("June 01, July 01"));
    engine::LogCapture log;
    startGame();
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    EXPECT_EQ(collectionIds(*main), (std::vector<std::string>{"a", "b", "c"}));
    // Without an insertion the loader's numbering from 1 is left alone, and the key stays on b_1,
    // the fourth picture.
    EXPECT_EQ(main->getCollectionDesc("a")->CollectionIndex(), 1);
    EXPECT_EQ(main->getCollectionDesc("c")->CollectionIndex(), 3);
    EXPECT_TRUE(main->PictureArray()[3]->SecretKey());
    EXPECT_FALSE(log.contains("main museum has been patched"));
}

TEST_F(ConfigTest, PatchAfterRemovedCollectionsInsertsInsideTheList) {
    engine::Resources::setMemory("config", patchConfig("June 01, July 01"));
    // The save has to be in place before startGame(). ev is already queued in it, so it is shown
    // although its window is closed. It stands at queue index 4, beyond main's three collections,
    // yet lands first because the four unknown names take no place in the museum.
    putFile("savedata", R"(<data><user name="default">
        <main_collection_queue value="gone1,gone2,gone3,gone4,ev,a,b,c" /></user></data>)");
    startGame();
    EXPECT_EQ(collectionIds(*Game::MainMuseumDesc()),
              (std::vector<std::string>{"ev", "a", "b", "c"}));
    // Unknown identifiers stay queued: a later content update may bring them back.
    EXPECT_EQ(Game::User().MainCollectionQueue().front(), "gone1");
    EXPECT_EQ(Game::User().MainCollectionQueue().size(), 8u);
}
