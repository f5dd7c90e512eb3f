// The player's progress: gold and keys, frame styles, lazily made records with neutral reads,
// reading collection records, the main collection queue and the next collection.
#include "CoreFixture.h"

#include "engine/core/Random.h"
#include "engine/io/Xml.h"
#include "game/core/User.h"

#include <climits>

namespace {

// Loads a `user` element into `user`; the document must outlive nothing read from it.
void loadUser(User& user, const std::string& xml) {
    engine::XmlDocument doc;
    // ASSERT_TRUE leaves only this helper when the text does not parse; the calling test runs on
    // with the user as it was.
    ASSERT_TRUE(doc.parse(xml)) << doc.error();
    user.load(doc.root());
}

} // namespace

class UserTest : public CoreFixture {
  protected:
    // The base fixture comes up first, then startGame(), so every test body finds a running game
    // behind Game::User().
    void SetUp() override {
        CoreFixture::SetUp();
        startGame();
    }
    User& user() { return Game::User(); }
};

TEST_F(UserTest, GoldRefusesNonPositiveAndOverdraftAndReportsChanges) {
    std::vector<int> changes;
    // `changes` is declared before the connection and so destroyed after it; the lambda holds it
    // by reference.
    auto connection = Game::OnGoldChanged.subscribe([&](int d) { changes.push_back(d); });
    // An empty purse covers a price of zero, yet moving zero gold is refused in both directions.
    EXPECT_TRUE(user().hasGold(0));
    EXPECT_FALSE(user().incGold(0));
    EXPECT_FALSE(user().decGold(0));
    EXPECT_FALSE(user().incGold(-5));
    EXPECT_TRUE(user().incGold(50));
    // 80 is more than the 50 held, so the spend is refused whole; it does not take what is there.
    EXPECT_FALSE(user().decGold(80));
    EXPECT_TRUE(user().decGold(30));
    // The refused calls report nothing, and a spend is reported as a negative amount.
    EXPECT_EQ(changes, (std::vector<int>{50, -30}));
    // The balance is 50 - 30 = 20, while the total counts income alone and spending has its own
    // counter.
    EXPECT_EQ(user().Gold(), 20);
    EXPECT_EQ(user().TotalGold(), 50);
    EXPECT_EQ(user().SpentGold(), 30);
    EXPECT_EQ(user().GoldStr(), "20");

    // 20 + INT_MAX does not fit an int. The call still succeeds and both the balance and the total
    // stop at INT_MAX.
    EXPECT_TRUE(user().incGold(INT_MAX));
    EXPECT_EQ(user().Gold(), INT_MAX);
    EXPECT_EQ(user().TotalGold(), INT_MAX);
}

TEST_F(UserTest, KeysAndCountersNeverWrap) {
    user().incKeys(2);
    user().decKeys();
    EXPECT_EQ(user().KeyCount(), 1);
    EXPECT_EQ(user().TotalKeyCount(), 2);
    // One key is left for two calls: the second finds none and must leave the count at 0, not -1.
    user().decKeys();
    user().decKeys();
    EXPECT_EQ(user().KeyCount(), 0);
    // The total already stands at 2, so this sum would overflow without the ceiling.
    user().incKeys(INT_MAX);
    EXPECT_EQ(user().TotalKeyCount(), INT_MAX);

    // Loading puts both counters right at INT_MAX, where a plain increment would wrap; counting up
    // to there call by call would take far too long.
    loadUser(user(),
             R"(<user name="default" total_progress="2147483647" chest_room="2147483647" />)");
    user().incTotalProgress();
    user().incChestRoomIndex();
    EXPECT_EQ(user().TotalProgress(), INT_MAX);
    EXPECT_EQ(user().ChestRoomIndex(), INT_MAX);
}

TEST_F(UserTest, FrameStyles) {
    int unlocked = 0;
    auto connection = Game::EventFrameUnlocked.subscribe([&] { ++unlocked; });
    // The first call unlocks style 7 and raises the event. The repeat changes nothing and stays
    // silent, and the call for style 8 passes false as its last argument, which unlocks without
    // the event.
    user().setFrame(7, true, true);
    user().setFrame(7, true, true);
    user().setFrame(8, true, false);
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(user().getFrame(7));
    // Styles outside the range read as locked, and writes to them below are ignored without an
    // event.
    EXPECT_FALSE(user().getFrame(31));
    EXPECT_FALSE(user().getFrame(-1));
    user().setFrame(31, true, true);
    user().setFrame(-1, true, true);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(user().getUnlockedFrameCount(), 2);
    // The styles run from 4 to 30, which makes 27; with 7 and 8 unlocked, 25 stay locked.
    EXPECT_EQ(user().getLockedFrameCount(), 25);

    // Unlocks the whole range but style 5, so the random draw has a single possible answer.
    for (int style = 4; style <= 30; ++style)
        user().setFrame(style, style != 5, false);
    EXPECT_EQ(user().getRandomLockedFrame(), 5);
    user().setFrame(5, true, false);
    EXPECT_FALSE(user().hasLockedFrames());
    // With nothing left to draw the answer is -1, which callers must check before using it as a
    // style.
    EXPECT_EQ(user().getRandomLockedFrame(), -1);

    // The last page is tried first.
    user().setFrame(4, false, false);
    // Styles 25 and 26 lie on the last page and 4 on an earlier one. Twenty draws must never give
    // 4 while the last page still has a locked style.
    user().setFrame(25, false, false);
    user().setFrame(26, false, false);
    engine::Random::shared().setSeed(3);
    for (int i = 0; i < 20; ++i) {
        const int style = user().getRandomLockedFrame();
        EXPECT_TRUE(style == 25 || style == 26) << style;
    }
}

TEST_F(UserTest, RecordsAreMadeOnWriteAndQueriesAnswerNeutralValues) {
    User::Museum& main = user().MainMuseum();
    EXPECT_EQ(main.getFogged("dutch", 0), User::FoggedState::Closed);
    // Without a record a collection shows its own fog: a reward must not take a visible
    // picture for a hidden one, and a fresh secret collection has its first one hidden.
    EXPECT_EQ(main.getFirstFogged("dutch", false), -1);
    // The answer comes from the configured fog, and the next check shows that asking for it made
    // no record.
    EXPECT_EQ(user().SecretMuseum().getFirstFogged("hidden", false), 0);
    EXPECT_EQ(user().SecretMuseum().getCollection("hidden"), nullptr);
    EXPECT_EQ(main.getFrame("dutch", 0), 0);
    EXPECT_FALSE(main.isUnlocked("dutch"));
    EXPECT_EQ(main.getCollection("dutch"), nullptr);

    // Writes that name no picture change nothing and make no record.
    main.setFrame("dutch", 0, 31);
    main.setFrame("dutch", 0, -1);
    // The collection has two pictures, 0 and 1, so index 2 is one past the end.
    main.setFrame("dutch", 2, 1);
    main.setSelected("dutch", 2);
    main.setSelected("dutch", -1);
    main.setLevelStarted("nowhere", 0, true);
    main.setFogged("dutch", 0, static_cast<User::FoggedState>(5));
    EXPECT_EQ(main.getCollection("dutch"), nullptr);
    EXPECT_EQ(main.getCollection("nowhere"), nullptr);
    EXPECT_FALSE(main.setUnlocked("nowhere", true));

    // The highest style on the last picture: both arguments sit at the edge of what is accepted,
    // and this write makes the record.
    main.setFrame("dutch", 1, 30);
    ASSERT_NE(main.getCollection("dutch"), nullptr);
    EXPECT_FALSE(main.isUnlocked("dutch")); // it costs gold
    EXPECT_EQ(main.getFrame("dutch", 1), 30);
    EXPECT_EQ(main.getFrameCount("dutch", false), 1);
    // One of the two pictures has a frame, so the collection is not complete yet.
    EXPECT_FALSE(main.isComplete("dutch"));
    main.setLevelStarted("dutch", 0, true);
    EXPECT_EQ(main.getLevelStartedCount("dutch"), 1);
    // An unknown collection answers false here; having no pictures must not make it count as
    // finished.
    EXPECT_FALSE(main.isComplete("nowhere"));
    EXPECT_FALSE(main.isFullProgress("nowhere"));

    // A free collection is unlocked as soon as its record exists.
    main.setSelected("impress", 1);
    EXPECT_TRUE(main.isUnlocked("impress"));
    EXPECT_EQ(main.getSelected("impress"), 1);
}

TEST_F(UserTest, DefaultFramesStartTheProgressAndAReadRecordClearsThem) {
    User::Museum& main = user().MainMuseum();
    // Unlocking makes the record, and the record begins with the collection's default frames:
    // style 2 on picture 1 and a progress of 2.
    main.setUnlocked("russian", true);
    EXPECT_EQ(main.getProgress("russian"), 2);
    EXPECT_EQ(main.getFrame("russian", 1), 2);

    loadUser(user(), R"(<user name="default">
        <museum id="main"><collection id="russian" /></museum></user>)");
    // The museum is looked up again after the load; the reference taken before it is not used any
    // more.
    User::Museum& loaded = user().MainMuseum();
    // The element has no frames, so the default style is gone, but the progress of 2 stays
    // although the element gives none.
    EXPECT_EQ(loaded.getFrame("russian", 1), 0);
    EXPECT_EQ(loaded.getProgress("russian"), 2);
    EXPECT_TRUE(loaded.isUnlocked("russian")); // no "unlocked" reads as unlocked
}

TEST_F(UserTest, ReadingTheUserElement) {
    // The text mixes good and bad records: "stale" is not a configured collection, and neither the
    // museum "empty" nor the one without an id is configured. All three must be dropped.
    loadUser(user(), R"(<user name="default" gold="12" frames="0101">
        <museum id="main" current_collection="dutch">
          <collection id="impress" progress="2" />
          <collection id="dutch" progress="1" unlocked="0" frames="1,3,5" level_started="0,2"
                      secret_key_taken="1" />
          <collection id="stale" progress="1" />
        </museum>
        <museum id="empty"><collection id="x" /></museum>
        <museum id=""><collection id="impress" /></museum>
      </user>)");
    EXPECT_EQ(user().Gold(), 12);
    // The total is not derived from the balance; without its own attribute it stays 0.
    EXPECT_EQ(user().TotalGold(), 0);
    // 2 from "impress" and 1 from "dutch"; the dropped "stale" record would have made it 4.
    EXPECT_EQ(user().TotalProgress(), 3); // counted from the main museum's records
    // The string is read by position: in "0101" the characters at 1 and 3 are set.
    EXPECT_TRUE(user().getFrame(1));
    EXPECT_FALSE(user().getFrame(2));
    EXPECT_TRUE(user().getFrame(3));
    EXPECT_EQ(user().Museums().size(), 1u);

    User::Museum& main = user().MainMuseum();
    EXPECT_EQ(main.Collections().size(), 2u);
    EXPECT_EQ(user().CurrentCollectionId(), "dutch");
    EXPECT_FALSE(main.isUnlocked("dutch"));
    // The list goes by picture: 1 for picture 0 and 3 for picture 1. The third entry has no
    // picture to go to.
    EXPECT_EQ(main.getFrame("dutch", 0), 1);
    EXPECT_EQ(main.getFrame("dutch", 1), 3);
    // The list "0,2" holds one value for each picture, not picture numbers: picture 0 has 0 and is
    // not started, picture 1 has 2 and is.
    EXPECT_TRUE(main.isLevelStarted("dutch", 1));
    EXPECT_FALSE(main.isLevelStarted("dutch", 0));
    EXPECT_TRUE(main.isSecretKeyTaken("dutch", 0));
    EXPECT_EQ(user().CurrentCollectionProgress(), 1);
}

TEST_F(UserTest, EventCollectionsGoInAfterTheLastUnlockedOne) {
    engine::Resources::setMemory("config", R"(<gamedata>
      <museum id="main">
        <collection id="a"><p /></collection><collection id="b"><p /></collection>
        <collection id="c"><p /></collection>
      </museum>
      <museum id="event">
        <collection id="x"><p /></collection><collection id="gone" date="June 01, June 02"><p /></collection>
        <collection id="y"><p /></collection>
      </museum></gamedata>)");
    // The replaced configuration must be loaded before the queues are validated, since both
    // museums are read from it.
    Game::Config()->load();

    User withA;
    loadUser(withA,
             R"(<user name="default"><museum id="main"><collection id="a" /></museum></user>)");
    withA.validateMainCollectionQueue();
    // The result is as if each event collection went in directly behind "a": first "x", then "y"
    // in front of it. The dated "gone" is left out.
    EXPECT_EQ(withA.MainCollectionQueue(), (std::vector<std::string>{"a", "y", "x", "b", "c"}));
    // Already queued collections are not added again.
    withA.validateMainCollectionQueue();
    EXPECT_EQ(withA.MainCollectionQueue().size(), 5u);

    // A user with no records gets the same queue, so the event collections still follow the first
    // one.
    User fresh;
    fresh.validateMainCollectionQueue();
    EXPECT_EQ(fresh.MainCollectionQueue(), (std::vector<std::string>{"a", "y", "x", "b", "c"}));
}

TEST_F(UserTest, NextCollectionPrefersAnUnlockedUnfinishedOne) {
    // After the patch the main museum reads impress, winter, dutch, russian.
    User::Museum& main = user().MainMuseum();
    main.setCurrentCollectionId("impress");
    main.setProgress("impress", 3);
    main.setUnlocked("dutch", true);
    main.setProgress("dutch", 1);
    // "dutch" is unlocked with 1 of 2 done, so it wins even though it stands before "russian" in
    // the order.
    EXPECT_EQ(main.getNextCollectionId("russian"), "dutch");
    // An empty id asks for the start of the order and gets the first collection, finished or not.
    EXPECT_EQ(main.getNextCollectionId(""), "impress");
    EXPECT_EQ(main.getPrevCollectionId("winter"), "impress");
    EXPECT_EQ(main.getPrevCollectionId("impress"), "");

    // "dutch" is now fully progressed, so the plain order decides: "winter" follows "impress", and
    // after the last one there is no wrap to the front.
    main.setProgress("dutch", 2);
    EXPECT_EQ(main.getNextCollectionId("impress"), "winter");
    EXPECT_EQ(main.getNextCollectionId("russian"), "");

    EXPECT_TRUE(main.incProgress() == false); // impress is fully progressed
    main.setCurrentCollectionId("winter");
    // One step of progress also puts a frame on the next picture, here style 1 on picture 0.
    EXPECT_TRUE(main.incProgress());
    EXPECT_EQ(main.getFrame("winter", 0), 1);
    EXPECT_EQ(main.getProgress("winter"), 1);
}

TEST_F(UserTest, UncompletedCollectionWalkEnds) {
    User::Museum& main = user().MainMuseum();
    // Complete in frames but not in progress: the first pass keeps naming it.
    main.setUnlocked("dutch", true);
    main.setFrame("dutch", 0, 1);
    main.setFrame("dutch", 1, 1);
    main.completeCollection("impress");
    main.setCurrentCollectionId("impress");
    // The walk has to give up with an empty id; "dutch" would otherwise be named again and again.
    EXPECT_EQ(main.getUncompletedCollection("impress"), "");
    EXPECT_EQ(main.getUncompletedCollection("russian"), "russian");
}

TEST_F(UserTest, CurrentMuseumOnlyTakesConfiguredMuseums) {
    EXPECT_EQ(user().CurrentMuseumId(), "main");
    // An unknown id is ignored and the current museum stays, so CurrentMuseum() keeps a configured
    // one behind it.
    user().setCurrentMuseumId("nowhere");
    EXPECT_EQ(user().CurrentMuseumId(), "main");
    user().setCurrentMuseumId("mainsecret");
    EXPECT_EQ(user().CurrentMuseumId(), "mainsecret");
    EXPECT_EQ(user().CurrentCollectionId(), "hidden");
    EXPECT_EQ(user().CurrentMuseum().getFogged("hidden", 0), User::FoggedState::Closed);
    // Once picture 0 is Opened, the flag of the queries below matters: with true the search stops
    // at picture 0, with false it goes on to picture 1.
    user().CurrentMuseum().setFogged("hidden", 0, User::FoggedState::Opened);
    EXPECT_TRUE(user().CurrentMuseum().hasUnfogged("hidden", true));
    EXPECT_FALSE(user().CurrentMuseum().hasUnfogged("hidden", false));
    EXPECT_EQ(user().CurrentMuseum().getFirstFogged("hidden", true), 0);
    EXPECT_EQ(user().CurrentMuseum().getFirstFogged("hidden", false), 1);
}
