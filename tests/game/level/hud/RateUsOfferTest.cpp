// The reward window of the seventh picture asks for a rating, once per installation, and an
// agreed rating starts the review.
#include "engine/ui/Button.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/hud/RewardWindow.h"
#include "game/ui/settings/RateUsWindow.h"
#include "game/ui/settings/StoreReviewScript.h"
#include "sdk/review/FakeInAppReview.h"

namespace {

// Plays a level up to its reward window and checks whether the rating offer lies over it. SetUp
// stores this configuration before it initialises the game and installs a fake review service;
// rewardOf then selects a picture, starts the level and reports a reward. The tests read the offer
// through Overlap() of the reward window, press one of its buttons and count the RequestReviewFlow
// calls on the fake.
const char* CONFIG = R"(<?xml version="1.0" encoding="utf-8"?>
<gamedata version="1" bonus_reward="25" frame_cost="150" shop_enabled="true">
  <museum id="main">
    <collection id="first" unlock_cost="0">
      <picture path="gfx/test_p1" cost="100" /><picture path="gfx/test_p2" cost="100" />
      <picture path="gfx/test_p3" cost="100" /><picture path="gfx/test_p4" cost="100" />
      <picture path="gfx/test_p5" cost="100" /><picture path="gfx/test_p6" cost="100" />
      <picture path="gfx/test_p7" cost="100" /><picture path="gfx/test_p8" cost="100" />
    </collection>
  </museum>
  <museum id="mainsecret">
    <collection id="hidden" unlock_cost="0" fogged="1"><picture path="gfx/test_secret" /></collection>
  </museum>
</gamedata>)";

class RateUsOfferTest : public GameScriptFixture {
  protected:
    void SetUp() override {
        GameScriptFixture::SetUp();
        engine::Resources::setMemory("config", CONFIG);
        Game::resetForTests();
        Game::checkInit();
        sdk::Services::setInAppReview(review);
    }
    RewardWindow* reward() const {
        // Null without a HUD and also when the current window is of another type, so one check
        // covers both.
        return hud() ? dynamic_cast<RewardWindow*>(hud()->CurrentWindow()) : nullptr;
    }
    // The level of picture `index` up to its reward window.
    void rewardOf(int index) {
        restore(index);
        selectPicture(index);
        startLevel();
        engine::GameObject::create(StoreReviewScript::OBJECT_NAME)
            ->addComponent<StoreReviewScript>();
        hud()->onRewardReady(100);
        // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
        // returning void.
        ASSERT_NE(reward(), nullptr);
    }
    // GoogleTest builds a new fixture for each test, so the recorded calls start out empty.
    std::shared_ptr<sdk::FakeInAppReview> review = std::make_shared<sdk::FakeInAppReview>();
};

TEST_F(RateUsOfferTest, TheSeventhPictureOffersTheRatingOnceAndYesStartsTheReview) {
    rewardOf(6);
    auto* rate = dynamic_cast<RateUsWindow*>(reward()->Overlap());
    ASSERT_NE(rate, nullptr);
    // Set while the offer is still open, before either button is pressed.
    EXPECT_TRUE(Game::RateUsShown);
    step(20);
    engine::GameObject* yes = rate->CurrentPanel()->find("yes_button");
    ASSERT_NE(yes, nullptr);
    yes->getComponent<engine::Button>()->press();
    step(3);
    EXPECT_EQ(review->calls().count("RequestReviewFlow"), 1);
    EXPECT_EQ(reward()->Overlap(), nullptr);

    // The same picture's reward again (a replay): no second offer.
    hud()->showReward(100);
    ASSERT_NE(reward(), nullptr);
    EXPECT_EQ(reward()->Overlap(), nullptr);
}

TEST_F(RateUsOfferTest, OtherPicturesAndADeclineNeverStartTheReview) {
    // Index 5 is the sixth picture, as indices count from zero; it neither offers the rating nor
    // uses up the one offer.
    rewardOf(5);
    EXPECT_EQ(reward()->Overlap(), nullptr);
    EXPECT_FALSE(Game::RateUsShown);
    step(2);
    restore(1);
    // Written out instead of calling rewardOf, which would create another StoreReviewScript
    // object.
    selectPicture(6);
    startLevel();
    hud()->onRewardReady(100);
    ASSERT_NE(reward(), nullptr);
    auto* rate = dynamic_cast<RateUsWindow*>(reward()->Overlap());
    ASSERT_NE(rate, nullptr);
    step(20);
    rate->CurrentPanel()->find("no_button")->getComponent<engine::Button>()->press();
    step(3);
    EXPECT_EQ(review->calls().count("RequestReviewFlow"), 0);
}

} // namespace
