// A/B group assignment: where the group comes from, what is remembered, which switch it sets,
// and the remote configuration's timeout.
#include "ServicesFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <map>

namespace {

// Checks how a player ends up in an A/B group and which game switch the group sets. Init draws on
// the remote configuration, on the assignment remembered in Game::AbTest and Game::AbTestGroup,
// and on the device identifier, so the tests fill these before calling it. The result is then read
// back from the Game fields, the save file, the custom dimension and the user properties.
// Assignment runs once per process, so a test that wants a second one has to reset state in
// between.
class AbTestTest : public ServicesTest {
  protected:
    AbTestAnalytics& make(const std::string& testName) {
        auto& ab = engine::GameObject::create("abtest")->addComponent<AbTestAnalytics>();
        ab.setAbTestName(testName);
        return ab;
    }
    void deviceId(const std::string& id) {
        putFile("device_id", id);
        // Drops the identifier read earlier; otherwise a later table row could still draw its
        // group from the previous row's device.
        engine::Device::forgetIdentifier();
    }
};

} // namespace

TEST_F(AbTestTest, GroupSourcesRememberedStateAndSwitches) {
    struct Case {
        const char* name;
        std::string rememberedTest, rememberedGroup; // "" / "Default": nothing remembered
        std::map<std::string, std::string> remote;
        std::string device;
        std::string sceneTest;
        std::string test, group; // expected afterwards
        // Whether Init wrote savedata; the file is removed before Init in each row, so its
        // presence can only come from that row.
        bool saved;
    };
    // Pads the identifier to 32 characters. The leading one picks the local group by its character
    // code modulo 3: 'a' is 97 and gives 1, 'b' is 98 and gives 2, '0' is 48 and gives 0.
    const std::string hex31(31, '0');
    // Together the rows fix the order of the sources: forced_group wins over a remembered group
    // and over the service, a remembered test and group win over the scene's test, then comes the
    // service's value under the test's name, and last the local draw. Nothing is assigned unless
    // abtest reads true, ignoring case and surrounding spaces; a missing key counts as off.
    const std::vector<Case> cases = {
        {"service group",
         "",
         "Default",
         {{"abtest", "true"}, {"agressiveads", "on"}},
         "0" + hex31,
         "agressiveads",
         "agressiveads",
         "on",
         true},
        {"TRUE with a trailing space",
         "",
         "Default",
         {{"abtest", " TRUE "}, {"noboss", "on"}},
         "0" + hex31,
         "noboss",
         "noboss",
         "on",
         true},
        {"assignment switched off",
         "",
         "Default",
         {{"abtest", "false"}, {"noboss", "on"}},
         "0" + hex31,
         "noboss",
         "",
         "Default",
         false},
        {"no abtest key",
         "",
         "Default",
         {{"noboss", "on"}},
         "0" + hex31,
         "noboss",
         "",
         "Default",
         false},
        {"local draw from a",
         "",
         "Default",
         {{"abtest", "true"}},
         "a" + hex31,
         "paywindow",
         "paywindow",
         "1",
         true},
        {"local draw from b",
         "",
         "Default",
         {{"abtest", "true"}},
         "b" + hex31,
         "paywindow",
         "paywindow",
         "2",
         true},
        {"local draw from 0",
         "",
         "Default",
         {{"abtest", "true"}},
         "0" + hex31,
         "paywindow",
         "paywindow",
         "0",
         true},
        {"forced over the service",
         "",
         "Default",
         {{"abtest", "true"}, {"forced_group", " off "}, {"shopfocus", "on"}},
         "0" + hex31,
         "shopfocus",
         "shopfocus",
         "off",
         true},
        {"remembered test outlives the scene's",
         "shopfocus",
         "off",
         {{"abtest", "true"}, {"noboss", "on"}},
         "0" + hex31,
         "noboss",
         "shopfocus",
         "off",
         true},
        {"forced over a remembered group",
         "noboss",
         "off",
         {{"abtest", "true"}, {"forced_group", "on"}},
         "0" + hex31,
         "noboss",
         "noboss",
         "on",
         true},
        {"unknown test sets nothing",
         "",
         "Default",
         {{"abtest", "true"}, {"colours", "blue"}},
         "0" + hex31,
         "colours",
         "colours",
         "blue",
         false},
        {"no test named in the scene",
         "",
         "Default",
         {{"abtest", "true"}},
         "0" + hex31,
         "",
         "",
         "Default",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGame();
        resetServices();
        remote = std::make_shared<sdk::FakeRemoteConfig>();
        events = std::make_shared<sdk::FakeEventAnalytics>();
        sdk::Services::setRemoteConfig(remote);
        sdk::Services::setEventAnalytics(events);
        mDisk->remove(at("savedata"));
        deviceId(c.device);
        Game::AbTest = c.rememberedTest;
        Game::AbTestGroup = c.rememberedGroup;
        remote->values = c.remote;

        make(c.sceneTest).Init();
        EXPECT_EQ(Game::AbTest, c.test);
        EXPECT_EQ(Game::AbTestGroup, c.group);
        // The colours row keeps its group in Game and reports it, yet leaves no save file: a test
        // without a switch is not saved.
        EXPECT_EQ(file("savedata").has_value(), c.saved);
        if (!c.test.empty()) {
            EXPECT_EQ(remote->customDimension1(), c.test + "=" + c.group);
            EXPECT_EQ(events->userProperties().at(c.test), c.group);
        } else {
            EXPECT_TRUE(remote->customDimension1().empty());
        }
        engine::Engine::shutdown();
    }
}

TEST_F(AbTestTest, SwitchesFollowTheGroupExactly) {
    struct Case {
        const char* test;
        const char* group;
        bool noBoss, agressive, focusShop;
        Game::RichWindowMode rich;
    };
    using R = Game::RichWindowMode;
    for (Case c : {Case{"noboss", "on", true, false, true, R::Off},
                   Case{"noboss", "off", false, false, true, R::Off},
                   Case{"agressiveads", "on", false, true, true, R::Off},
                   Case{"agressiveads", "On", false, false, true, R::Off},
                   Case{"shopfocus", "off", false, false, false, R::Off},
                   Case{"paywindow", "0", false, false, true, R::Off},
                   Case{"paywindow", "on", false, false, true, R::On}}) {
        // Undoes the previous row, so the expected values are the defaults with at most one
        // change: FocusShop starts out true, the others off.
        Game::resetForTests();
        // The result tells that the test is known, not that a switch moved: agressiveads with On
        // returns true, though only the exact spelling on turns the switch on.
        EXPECT_TRUE(AbTestAnalytics::applySwitch(c.test, c.group));
        EXPECT_EQ(Game::NoBoss, c.noBoss) << c.test << "/" << c.group;
        EXPECT_EQ(Game::AgressiveAds, c.agressive) << c.test << "/" << c.group;
        EXPECT_EQ(Game::FocusShop, c.focusShop) << c.test << "/" << c.group;
        EXPECT_EQ(Game::RichWindow, c.rich) << c.test << "/" << c.group;
    }
    EXPECT_FALSE(AbTestAnalytics::applySwitch("colours", "on"));
}

TEST_F(AbTestTest, LocalDrawUsesTheSceneGroupNamesAndSurvivesAnEmptyIdentifier) {
    AbTestAnalytics& ab = make("paywindow");
    ab.setGroupNames("A", "B", "C");
    // Only the first character counts: adding both codes of a1 would give 97 + 49 = 146, and 146
    // mod 3 = 2 would pick C.
    EXPECT_EQ(ab.drawLocally("a1"), "B"); // 97 mod 3 = 1
    EXPECT_EQ(ab.drawLocally("b1"), "C"); // 98 mod 3 = 2
    EXPECT_EQ(ab.drawLocally("c1"), "A"); // 99 mod 3 = 0
    engine::LogCapture log;
    EXPECT_EQ(ab.drawLocally(""), "A");
    EXPECT_TRUE(log.contains("device identifier is empty"));
}

TEST_F(AbTestTest, RemoteConfigLaterThanTheTimeoutAssignsNothingThisRun) {
    Game::AbTest = "noboss";
    Game::AbTestGroup = "on"; // even a remembered group is not applied
    remote->values = {{"abtest", "true"}};
    // The flag is raised before the frame runs, so frame 5 sees it after 0.4 s, inside the limit,
    // while at frame 8 the full 0.7 s have already passed.
    for (int readyAtFrame : {5, 8}) {
        SCOPED_TRACE(readyAtFrame);
        // Init works once per process, so the second pass needs this to assign at all.
        AbTestAnalytics::resetForTests();
        Game::NoBoss = false;
        remote->ready = false;
        AbTestAnalytics& ab = make("noboss");
        ab.Init();
        for (int frame = 1; frame <= 12; ++frame) {
            if (frame == readyAtFrame)
                remote->ready = true;
            frames(1); // 0.1 s each; the timeout is 0.7 s
        }
        EXPECT_EQ(Game::NoBoss, readyAtFrame == 5);
        EXPECT_FALSE(ab.assignmentRunning());
        engine::GameObject::destroy(&ab.gameObject());
        frames(1);
    }
}

TEST_F(AbTestTest, OnlyTheFirstInstanceLivesAndItSurvivesSceneLoads) {
    AbTestAnalytics& first = make("noboss");
    EXPECT_EQ(AbTestAnalytics::Instance(), &first);
    EXPECT_EQ(first.gameObject().scene(), engine::SceneManager::persistentScene());
    AbTestAnalytics& second = make("noboss");
    // The duplicate is only marked at first: make could still set its name, and it goes with the
    // next frame.
    EXPECT_TRUE(second.gameObject().destroyPending());
    frames(1);
    EXPECT_EQ(AbTestAnalytics::Instance(), &first);

    remote->values = {{"abtest", "true"}, {"noboss", "on"}};
    first.Init();
    EXPECT_TRUE(Game::NoBoss);
    // Cleared by hand, so a second assignment would show by setting it again.
    Game::NoBoss = false;
    first.Init(); // once per process
    EXPECT_FALSE(Game::NoBoss);
}
