// The chest room: the reward queue, the shipped scene played through the touch path, the
// bottom panel's states, the video for keys (a backend that answers late or twice) and the
// single save on leaving.
#include "../HeldAds.h"
#include "../SceneFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/chests/ChestRoomScript.h"
#include "game/features/chests/ChestRoomUI.h"
#include "game/features/chests/ChestRoomUIStateScript.h"
#include "game/features/chests/ChestScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/services/Advertisement.h"
#include "sdk/Services.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using Panel = ChestRoomUIStateScript::PanelState;
using RewardType = ChestRoomScript::Reward::RewardType;

TEST(ChestRewardQueue, TopPrizeSitsAtItsTablePositionForEveryRoomIndex) {
    // The position of the frame in the queue for room indexes 0 to 9; from 10 on the table starts
    // over.
    const int expected[] = {1, 3, 8, 6, 5, 2, 7, 4, 3, 6};
    engine::Random random(7);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(ChestRoomScript::topPrizePosition(index), expected[index]);
        EXPECT_EQ(ChestRoomScript::topPrizePosition(index + 10), expected[index]);
        const auto queue = ChestRoomScript::buildRewardQueue(17, index, random);
        ASSERT_EQ(queue.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const auto& reward = queue[static_cast<size_t>(i)];
            // Exactly one of the nine rewards is the frame, here style 17; the other eight are
            // gold.
            if (i == expected[index]) {
                EXPECT_EQ(reward.Type(), RewardType::Frame) << index;
                EXPECT_EQ(reward.Frame, 17);
            } else {
                EXPECT_EQ(reward.Type(), RewardType::Gold) << index << " " << i;
            }
        }
    }
    // A damaged, negative counter still reads the table.
    EXPECT_EQ(ChestRoomScript::topPrizePosition(-1), expected[9]);
}

TEST(ChestRewardQueue, GoldIsFiftyHundredOrHundredFiftyAndAllGoldWithoutALockedFrame) {
    engine::Random random(3);
    std::set<int> amounts;
    // A style of -1 means there is no frame to give, so the top position holds gold too. Sixty
    // queues of nine rewards give 540 draws, enough for all three amounts to turn up.
    for (int run = 0; run < 60; ++run)
        for (const auto& reward : ChestRoomScript::buildRewardQueue(-1, run, random)) {
            EXPECT_EQ(reward.Type(), RewardType::Gold);
            amounts.insert(reward.Gold);
        }
    EXPECT_EQ(amounts, (std::set<int>{50, 100, 150}));
    // Neither gold nor a style: the type is worked out from the two values, and this pair fits
    // neither kind.
    EXPECT_EQ((ChestRoomScript::Reward{0, -1}).Type(), RewardType::Unknown);
}

class ChestRoomTest : public SceneFixture {
  protected:
    static constexpr int FINGER = 2;

    void SetUp() override {
        // The engine and the static state are cleared before startGame(), so nothing from an
        // earlier test reaches this one.
        engine::Engine::shutdown();
        resetStatics();
        clearEngine();
        // Leaving the room loads the gallery; an empty scene is enough to see that it happened.
        engine::Resources::setMemory("scenes/gallery", "<scene name=\"gallery\" />");
        startGame();
        auto ads = std::make_unique<HeldAds>();
        // The raw pointer is taken before ownership moves to Advertisement. Through it the tests
        // see which videos were asked for and answer them when they choose.
        mAds = ads.get();
        Advertisement::initWith(std::move(ads));
    }

    void TearDown() override {
        stopEngine();
        resetStatics();
    }

    static void resetStatics() {
        Game::resetForTests();
        Advertisement::resetForTests();
    }

    // Keys and room index are set before the scene loads, because the room builds its reward queue
    // from the index. The asserts return only from this helper, so a test goes on even if the room
    // was not found.
    void enter(int keys, int roomIndex = 0) {
        Game::User().incKeys(keys);
        for (int i = 0; i < roomIndex; ++i)
            Game::User().incChestRoomIndex();
        engine::SceneManager::loadScene("chests");
        step(3);
        engine::GameObject* object = engine::GameObject::findInScene("room");
        mRoom = object ? object->getComponent<ChestRoomScript>() : nullptr;
        ASSERT_NE(mRoom, nullptr);
        ASSERT_EQ(mRoom->ChestCount(), 9);
        // The baseline is taken after loading, so disk work done on the way in is not counted as a
        // save by the room.
        mStepsBefore = mDisk->steps();
    }

    engine::Vec2 screenOf(int chest) const {
        // The position comes from the room's own camera, so taps land on a chest wherever the
        // scene places it.
        const engine::Vec3 p =
            mRoom->Camera()->worldToScreenPoint(mRoom->Chest(chest)->transform().position());
        return {p.x, p.y};
    }
    void touch(engine::Vec2 downAt, engine::Vec2 upAt) {
        // The press and the release get a frame each, under the same finger id, so that they are
        // seen as one touch; the last step gives the game a frame to react.
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Began, downAt);
        step();
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Ended, upAt);
        step();
        step();
    }
    void tapChest(int chest) { touch(screenOf(chest), screenOf(chest)); }
    // Lets every open animation finish and the panel settle.
    void settle() { step(90); }
    // The meter overlay that follows a granted video: Next once it can be pressed, then on
    // until it has gone and handed the keys over.
    void passRvMeter() {
        RvMeterScript* overlay = nullptr;
        // The overlay is fetched again in every frame because it appears some time after the video
        // and may be replaced or gone. The limit of 600 frames keeps a missing overlay from
        // hanging the test.
        for (int i = 0; i < 600 && !(overlay && overlay->NextEnabled()); ++i) {
            step();
            engine::GameObject* o = RvMeterScript::Instance();
            overlay = o ? o->getComponent<RvMeterScript>() : nullptr;
        }
        ASSERT_NE(overlay, nullptr);
        overlay->handleNextClicked();
        // The keys arrive when the overlay goes, so callers may check them only after this wait.
        for (int i = 0; i < 600 && RvMeterScript::Instance(); ++i)
            step();
        ASSERT_EQ(RvMeterScript::Instance(), nullptr);
    }
    // Valid only after enter() has found the room, as the pointers are followed without a check.
    ChestRoomUIStateScript& panel() const { return *mRoom->UI()->StateScript(); }
    int keys() const { return Game::User().KeyCount(); }

    HeldAds* mAds = nullptr;
    ChestRoomScript* mRoom = nullptr;
    int mStepsBefore = 0;
};

TEST_F(ChestRoomTest, AChestOpensOnlyForADownAndUpOnItWithAKey) {
    enter(3);
    EXPECT_EQ(panel().State(), Panel::Keys);
    // The press and the release must hit the same chest; a slide opens neither and costs no key.
    touch(screenOf(0), screenOf(1)); // slid from one chest to another
    EXPECT_FALSE(mRoom->Chest(0)->Opened());
    EXPECT_FALSE(mRoom->Chest(1)->Opened());
    EXPECT_EQ(keys(), 3);

    const int gold = Game::User().Gold();
    tapChest(4);
    EXPECT_TRUE(mRoom->Chest(4)->Opened());
    EXPECT_EQ(keys(), 2);
    // One of the nine rewards was taken from the queue by this chest.
    EXPECT_EQ(mRoom->RewardQueue().size(), 8u);
    // The first reward of room 0 is gold, paid at the tap.
    EXPECT_GT(Game::User().Gold(), gold);
    settle();
    tapChest(4); // already open: nothing
    EXPECT_EQ(keys(), 2);
    EXPECT_EQ(mRoom->RewardQueue().size(), 8u);
}

TEST_F(ChestRoomTest, RoomIndexAdvancesOnceAtTheFirstChestAndTheSecondChestHoldsRoomZerosPrize) {
    enter(3);
    const int prize = mRoom->FramePrize();
    // Without a locked style the prize would be -1, and the checks on its frame below would prove
    // nothing.
    ASSERT_GE(prize, 0);
    EXPECT_EQ(Game::User().ChestRoomIndex(), 0);
    tapChest(8);
    // The first chest moves the index from 0 to 1, but the queue was built on entry with index 0,
    // so the prize stays at position 1.
    EXPECT_EQ(Game::User().ChestRoomIndex(), 1);
    EXPECT_FALSE(Game::User().getFrame(prize));
    settle();
    tapChest(2);
    EXPECT_TRUE(Game::User().getFrame(prize)); // queue position 1, whichever chest
    settle();
    tapChest(0);
    // The third chest leaves the index alone: it counts rooms, not chests.
    EXPECT_EQ(Game::User().ChestRoomIndex(), 1);
}

TEST_F(ChestRoomTest, AVisitWithoutAChestOpenedLeavesTheIndexAndSavesOnceOnLeaving) {
    enter(0, 4);
    settle();
    // With no keys on entry the panel goes straight to the offer.
    EXPECT_EQ(panel().State(), Panel::GetKeys);
    step(150); // the decline button's delay
    engine::Button* close = panel().CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(mDisk->steps(), mStepsBefore);
    close->press();
    close->press();
    // Read before any further step, so the save must happen within the press itself and not in a
    // later frame.
    const int afterLeave = mDisk->steps();
    EXPECT_GT(afterLeave, mStepsBefore);
    step(2);
    EXPECT_TRUE(loaded("gallery"));
    EXPECT_EQ(mDisk->steps(), afterLeave); // the second press saved nothing more
    EXPECT_EQ(Game::User().ChestRoomIndex(), 4);
}

TEST_F(ChestRoomTest, PanelGoesKeysThenGetKeysThenDoneAndTheVisitIsSavedWithItsPrizes) {
    enter(3);
    for (int chest = 0; chest < 3; ++chest) {
        tapChest(chest);
        settle();
    }
    EXPECT_EQ(keys(), 0);
    EXPECT_EQ(panel().State(), Panel::GetKeys);
    EXPECT_EQ(mDisk->steps(), mStepsBefore); // nothing saved inside the room

    // Three keys to start with and three from each of two videos make nine, one for each chest.
    for (int video = 0; video < 2; ++video) {
        panel().AdsButton()->press();
        ASSERT_EQ(mAds->videos.size(), static_cast<size_t>(video + 1));
        EXPECT_EQ(mAds->places.back(), "RV_MoreKeyChest");
        mAds->videos.back()(true);
        // The panel steps aside for the meter; the keys come with its Next.
        EXPECT_FALSE(panel().gameObject().activeSelf());
        passRvMeter();
        EXPECT_EQ(keys(), 3);
        EXPECT_EQ(panel().State(), Panel::Keys);
        // The first round opens chests 3 to 5 and the second 6 to 8.
        for (int chest = 3 + 3 * video; chest < 6 + 3 * video; ++chest) {
            tapChest(chest);
            settle();
        }
    }
    EXPECT_TRUE(mRoom->isOpened());
    EXPECT_TRUE(mRoom->RewardQueue().empty());
    EXPECT_EQ(panel().State(), Panel::Done);
    // Gold and prize are noted before leaving, because the room and its script go with the scene.
    const int gold = Game::User().Gold();
    const int prize = mRoom->FramePrize();
    panel().DoneButton()->press();
    step(2);
    EXPECT_TRUE(loaded("gallery"));
    const auto saved = mDisk->content("/data/savedata");
    ASSERT_TRUE(saved.has_value());
    // The file must hold the gold as it stood when Done was pressed, so the save includes the last
    // prizes.
    EXPECT_NE(saved->find("gold=\"" + std::to_string(gold) + "\""), std::string::npos);
    EXPECT_NE(saved->find("keys=\"0\""), std::string::npos);
    EXPECT_TRUE(Game::User().getFrame(prize));
}

TEST_F(ChestRoomTest, AllChestsOpenEndsTheVisitWhateverKeysAreLeft) {
    enter(12);
    // The taps do not wait for the opening animations; each still costs one key, which leaves 12 -
    // 9 = 3.
    for (int chest = 0; chest < 9; ++chest)
        tapChest(chest);
    settle();
    EXPECT_EQ(keys(), 3); // kept for the next room
    EXPECT_EQ(panel().State(), Panel::Done);
    ASSERT_NE(panel().DoneButton(), nullptr);
    EXPECT_TRUE(panel().DoneButton()->gameObject().activeInHierarchy());
}

TEST_F(ChestRoomTest, KeysVideoGrantsThreeKeysOnceWhenTappedTwiceOrAnsweredTwiceOrLate) {
    enter(1);
    tapChest(0);
    settle();
    ASSERT_EQ(panel().State(), Panel::GetKeys);
    engine::Button* ads = panel().AdsButton();
    ads->press();
    // The button is disabled at once by the press, so the second press asks for no second video.
    EXPECT_FALSE(ads->interactable());
    ads->press(); // before the video covers the screen
    ASSERT_EQ(mAds->videos.size(), 1u);
    // A copy of the callback, so that the same answer can be given twice.
    auto answer = mAds->videos.front();
    answer(true);
    answer(true); // the backend answers twice
    passRvMeter();
    step(5);
    // The first answer brings three keys; counting the second as well would give six.
    EXPECT_EQ(keys(), 3);

    // A failed video leaves the offer as it was.
    for (int chest = 1; chest < 4; ++chest) {
        tapChest(chest);
        settle();
    }
    ASSERT_EQ(panel().State(), Panel::GetKeys);
    panel().AdsButton()->press();
    ASSERT_EQ(mAds->videos.size(), 2u);
    mAds->videos.back()(false);
    // No keys are given, and the button can be pressed again for another try.
    EXPECT_EQ(keys(), 0);
    EXPECT_EQ(panel().State(), Panel::GetKeys);
    EXPECT_TRUE(panel().AdsButton()->interactable());

    // An answer that comes after the room has gone grants nothing and touches nothing.
    panel().AdsButton()->press();
    ASSERT_EQ(mAds->videos.size(), 3u);
    // The scene changes while the third video is still open; the callback lives on in the ads
    // backend and must cope with the room being gone.
    engine::SceneManager::loadScene("gallery");
    step(2);
    mAds->videos.back()(true);
    EXPECT_EQ(keys(), 0);
}
