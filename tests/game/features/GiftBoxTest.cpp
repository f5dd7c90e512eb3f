// The gift box: the gift scores around the player's progress, the fill and its percentage, the
// window's two endings (the level finished once, however it is closed) and the open path into
// the secret painting's level, with a video backend that answers late or twice.
#include "../HeldAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/features/giftbox/GiftBoxScript.h"
#include "game/features/giftbox/GiftBoxWindow.h"
#include "game/features/giftbox/PictureGiftIconScript.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/hud/RewardWindow.h"
#include "game/services/Advertisement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Rewrites the level test configuration's gift scores in document order, the first number into the
// first gift_score attribute and so on. Attributes beyond the end of the list keep their old
// value, and numbers beyond the last attribute are dropped.
std::string withScores(const std::vector<int>& scores) {
    std::string config = level_test::CONFIG;
    size_t at = 0;
    for (int score : scores) {
        at = config.find("gift_score=\"", at);
        if (at == std::string::npos)
            break;
        // The search text, with its opening quote, is 12 characters long, so this is the first
        // character of the value. Only the text up to the closing quote is replaced.
        const size_t value = at + 12;
        const size_t end = config.find('"', value);
        config.replace(value, end - value, std::to_string(score));
        // Moves the search past this attribute; otherwise the next score would find the same one
        // again and overwrite it.
        at = end;
    }
    return config;
}

} // namespace

TEST(GiftBoxPercent, RoundsHalvesToTheEvenNeighbour) {
    // A half goes to the even whole number: 0.125 is 12.5 percent and gives 12, while 0.375 is
    // 37.5 and gives 38. Rounding halves up would fail on 0.125 and 0.625.
    struct Case {
        float value;
        int percent;
    };
    // Inputs exactly representable, so each half is a true half.
    const Case cases[] = {{0.0f, 0},    {0.125f, 12}, {0.375f, 38}, {0.5f, 50},
                          {0.625f, 62}, {0.875f, 88}, {1.0f, 100},  {0.25f, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(GiftBoxScript::percent(c.value), c.percent) << c.value;
        EXPECT_EQ(GiftBoxScript::percentText(c.value), std::to_string(c.percent) + "%");
    }
    // The fill starts from the previous score only when it is below the current one.
    EXPECT_FLOAT_EQ(GiftBoxScript::fillFrom(40, 70), 0.4f);
    // A previous score of 100 is above the current 20, so the fill starts from empty instead of
    // running backwards.
    EXPECT_FLOAT_EQ(GiftBoxScript::fillFrom(100, 20), 0.0f);
    EXPECT_FLOAT_EQ(GiftBoxScript::fillFrom(0, 25), 0.0f);
}

class GiftBoxTest : public GameScriptFixture {
  protected:
    // Starts the game again on a configuration with these scores. It must run before a level
    // starts or progress is made, because the reset comes first and checkInit then works from the
    // configuration registered here.
    void useScores(const std::vector<int>& scores) {
        Game::resetForTests();
        // A second secret picture, so a secret level still has a closed one to give.
        std::string config = withScores(scores);
        const std::string secret = "<picture path=\"gfx/test_secret\" />";
        // The picture must be present in the configuration text: if the search found nothing,
        // replace would throw for a position out of range.
        config.replace(config.find(secret), secret.size(),
                       secret + "\n      <picture path=\"gfx/test_secret_two\" />");
        engine::Resources::setMemory("config", config);
        // A bare scene is enough for the open path, which ends in main3d; the tests look only at
        // the active scene's name.
        engine::Resources::setMemory("scenes/main3d", "<scene name=\"main3d\" />");
        Game::checkInit();
        auto backend = std::make_unique<HeldAds>();
        // The raw pointer is taken before ownership moves to Advertisement. It lets a test read
        // the requested videos and answer them when it chooses, and it must not be used once that
        // backend is gone.
        mAds = backend.get();
        Advertisement::initWith(std::move(backend));
    }
    // Plays the level to its reward and collects it; answers the gift box window, if any.
    std::shared_ptr<GiftBoxWindow> finishToGiftBox() {
        startLevel();
        return collectToGiftBox();
    }
    // Needs a running level. Null means the level went on without a gift box, or the reward window
    // was not the one showing; callers that expect a box must check for it.
    std::shared_ptr<GiftBoxWindow> collectToGiftBox() {
        level()->cheatComplete();
        EXPECT_TRUE(stepUntil(
            [this] { return hud() && hud()->State() == GameUI::WindowState::Reward; }, 600));
        auto* reward = dynamic_cast<RewardWindow*>(hud()->CurrentWindow());
        if (!reward)
            return nullptr;
        reward->handleCollectClick();
        // Collecting leads either to the gift box or to the end of the level, and both stop the
        // wait. The HUD is tested for null first because it goes away with the level.
        stepUntil([this] { return !hud() || hud()->State() == GameUI::WindowState::GiftBox; }, 600);
        if (!hud() || hud()->State() != GameUI::WindowState::GiftBox)
            return nullptr;
        return std::dynamic_pointer_cast<GiftBoxWindow>(hud()->Windows().CurrentWindowHandle());
    }
    static std::string activeScene() {
        engine::Scene* scene = engine::SceneManager::activeScene();
        // With no active scene the name is empty, so a comparison fails with a readable message
        // and no null pointer is followed.
        return scene ? scene->name() : std::string();
    }
    static std::string percentShown(const GiftBoxWindow& window) {
        engine::GameObject* text = window.ProgressLine()->find("progress_text");
        return text->getComponent<engine::Text>()->text();
    }

    HeldAds* mAds = nullptr;
};

TEST_F(GiftBoxTest, GiftScoresFollowTheTotalProgress) {
    useScores({40, 70, 100, 20, 0});
    struct Case {
        int total;
        int previous;
        int current;
    };
    // The total picks the pair: at 1 the box goes from the first score, 40, to the second, 70. At
    // 0 there is no previous score, and at 9, past the end of the list, both are 0.
    const Case cases[] = {{0, 0, 40},  {1, 40, 70}, {2, 70, 100},
                          {3, 100, 0}, {4, 20, 0},  {9, 0, 0}};
    int total = 0;
    for (const Case& c : cases) {
        // Progress is only ever added and carries over between cases, so their totals must be in
        // rising order.
        for (; total < c.total; ++total)
            Game::User().incTotalProgress();
        EXPECT_EQ(Game::PreviousGiftScore(), c.previous) << c.total;
        EXPECT_EQ(Game::CurrentGiftScore(), c.current) << c.total;
    }
}

TEST_F(GiftBoxTest, PartFilledBoxRisesFromPreviousToCurrentAndEndsTheLevelOnce) {
    useScores({40, 70, 75, 100, 0});
    // One restored picture makes the total progress 1, which selects 40 as the previous score and
    // 70 as the current one.
    restore(1);
    selectPicture(1);
    const int gold = Game::User().Gold();
    auto window = finishToGiftBox();
    ASSERT_NE(window, nullptr);
    GiftBoxScript* box = window->GiftBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject().transform().parent(), &level()->Camera()->transform());
    EXPECT_TRUE(level()->SquareForbidden()); // the cross-promotion square stays away
    EXPECT_FALSE(box->Ready());
    // Half a second in, the box still stands at the previous score, so this catches a fill that
    // starts from zero or too early.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(box->Progress(), 0.4f);
    EXPECT_EQ(percentShown(*window), "40%");
    EXPECT_FALSE(window->AdsButton()->gameObject().activeSelf());
    stepSeconds(1.6f); // the fill is over; the level waits half a second more
    EXPECT_FLOAT_EQ(box->Progress(), 0.7f);
    EXPECT_EQ(percentShown(*window), "70%");
    // Both fills show it through their mask: drawn 100 times taller, moved down by 100 x fill.
    for (const char* fill :
         {"gift_box/present_01/present_02", "gift_box/present_01/lid_group/present_03"}) {
        engine::GameObject* quad = box->gameObject().find(fill);
        ASSERT_NE(quad, nullptr) << fill;
        const engine::Material& material = quad->getComponent<engine::MeshRenderer>()->material();
        EXPECT_FLOAT_EQ(material.textureOffset("_MaskTex").y, -70.0f) << fill;
        EXPECT_FLOAT_EQ(material.textureScale("_MaskTex").y, 100.0f) << fill;
    }
    ASSERT_TRUE(stepUntil([this] { return level() == nullptr; }, 120));
    EXPECT_EQ(activeScene(), "gallery");
    // A second close (its two buttons share the handler) pays nothing more.
    window->handleCloseClick();
    // Gold was read before the level began, so the difference is the whole payment: 120 once,
    // where a second finish would show as more gold and a total progress above 2.
    EXPECT_EQ(Game::User().Gold(), gold + 120);
    EXPECT_EQ(Game::User().TotalProgress(), 2);
    EXPECT_EQ(Game::User().MainMuseum().getProgress("first"), 2);
}

TEST_F(GiftBoxTest, FullBoxOpenedForOneVideoRevealsTheSecretPaintingAndPlaysIt) {
    // With no progress yet the first score applies, so this box goes from 0 straight to 100 and is
    // ready as soon as the fill ends.
    useScores({100, 0, 0, 0, 0});
    auto window = finishToGiftBox();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(hud()->PictureGift(), nullptr);
    EXPECT_FALSE(hud()->PictureGift()->gameObject().activeSelf());
    stepSeconds(2.2f);
    ASSERT_TRUE(window->GiftBox()->Ready());
    EXPECT_TRUE(window->AdsButton()->gameObject().activeSelf());
    EXPECT_TRUE(window->CloseButton()->gameObject().activeSelf());

    window->AdsButton()->press();
    window->AdsButton()->press(); // before the video covers the screen
    ASSERT_EQ(mAds->videos.size(), 1u);
    EXPECT_EQ(mAds->places[0], "RV_ChestBox");
    // Held as a copy, so the same callback can be run twice whatever happens to the backend's list
    // in between.
    auto answer = mAds->videos[0];
    answer(true);
    answer(true); // the backend answers twice
    EXPECT_FALSE(window->CloseButton()->gameObject().activeSelf());
    EXPECT_FALSE(window->ProgressLine()->activeSelf());
    ASSERT_TRUE(passRvMeter());
    ASSERT_TRUE(stepUntil([&] { return window->TapToContinue()->gameObject().activeSelf(); }, 240));
    EXPECT_TRUE(window->GiftBox()->Opened());
    EXPECT_TRUE(hud()->PictureGift()->gameObject().activeSelf());

    // Read only now, after the video and the meter, so the 100 checked below is what ending the
    // level pays.
    const int gold = Game::User().Gold();
    window->TapToContinue()->press();
    window->handleCloseClick(); // the other way to the same end: nothing more
    ASSERT_TRUE(stepUntil([this] { return level() == nullptr; }, 120));
    EXPECT_EQ(activeScene(), "main3d");
    User& user = Game::User();
    EXPECT_EQ(user.CurrentMuseumId(), "mainsecret");
    // The painting at index 0 is both revealed and selected, and the current museum has changed
    // with it; together these make the next level the secret one.
    EXPECT_EQ(user.SecretMuseum().getFogged("hidden", 0), User::FoggedState::Opened);
    EXPECT_EQ(user.SecretMuseum().getSelected("hidden"), 0);
    EXPECT_EQ(user.Gold(), gold + 100);
    EXPECT_EQ(user.TotalProgress(), 1);
}

TEST_F(GiftBoxTest, VideoSuccessAfterTheBoxWasLostOpensNothing) {
    useScores({100, 0, 0, 0, 0});
    auto window = finishToGiftBox();
    ASSERT_NE(window, nullptr);
    stepSeconds(2.2f);
    window->AdsButton()->press();
    ASSERT_EQ(mAds->videos.size(), 1u);
    stepSeconds(2.0f); // "leave it" shows after its delay
    // Leaves while the video is still unanswered, so the callback outlives the level that asked
    // for it.
    window->CloseButton()->press();
    ASSERT_TRUE(stepUntil([this] { return level() == nullptr; }, 120));
    mAds->videos[0](true);
    // Gives a wrongly accepted answer time to change the scene before the checks below.
    step(120);
    EXPECT_EQ(activeScene(), "gallery");
    EXPECT_EQ(Game::User().CurrentMuseumId(), "main");
    EXPECT_EQ(Game::User().SecretMuseum().getFogged("hidden", 0), User::FoggedState::Closed);
}

TEST_F(GiftBoxTest, SecretMuseumLevelsNeverOfferTheBoxNorItsIcon) {
    useScores({100, 0, 0, 0, 0});
    User& user = Game::User();
    user.setCurrentMuseumId("mainsecret");
    user.SecretMuseum().setCurrentCollectionId("hidden");
    user.SecretMuseum().setFogged("hidden", 0, User::FoggedState::Opened);
    user.SecretMuseum().setSelected("hidden", 0);
    // The score alone would offer a full box, and useScores left a second secret picture still
    // closed, so what holds the box back here is the secret museum itself.
    ASSERT_EQ(Game::CurrentGiftScore(), 100);
    startLevel();
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(hud()->PictureGift(), nullptr);
    // The icon had to be checked first, while the HUD exists; this call plays the level through,
    // and null here means no gift box followed the reward.
    EXPECT_EQ(collectToGiftBox(), nullptr);
    ASSERT_TRUE(stepUntil([this] { return level() == nullptr; }, 600));
    EXPECT_EQ(activeScene(), "gallery");
}
