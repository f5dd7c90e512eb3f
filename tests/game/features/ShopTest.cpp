// The frame shop: the page rules as tables, and the real shop scene on the headless engine
// (the gallery's small configuration, prices 100 then 200) with an advertising backend whose
// videos answer only when the test says so.
#include "../gallery/GalleryFixture.h"
#include "ScreensFixture.h"

#include "engine/ui/ScrollRect.h"
#include "game/features/shop/ShopScript.h"
#include "game/features/shop/ShopUI.h"
#include "game/features/shop/ShopUITutorial.h"
#include "game/features/shop/UpgradeButtonScript.h"
#include "game/gallery/GalleryPictureScript.h"

#include <fstream>
#include <set>
#include <sstream>

// The first three tests call static rules of ShopUI without any scene; the others run on
// ShopScene, which keeps the shop's scene and an empty gallery scene in memory. A scene test
// prepares owned frames first and then calls openShop, which writes the player's state before it
// loads the scene and leaves ui pointing at the live shop. From there the test calls the click
// handlers directly and steps frames, which move the roulette, the scrolling and the scene loads.
// Results are read from the shared Game::User and from the save file, and a video ends when the
// test calls the callback kept in ads->videos.
TEST(ShopRules, PagesPricesAndThresholds) {
    // Pages are not in numeric order: page 0 starts at 22, page 1 at 4 and page 2 at 13. The
    // starts lie nine apart, so page 0 holds 22 to 30, the range the scene tests below rely on.
    EXPECT_EQ(ShopUI::pageFirstIndex(0), 22);
    EXPECT_EQ(ShopUI::pageFirstIndex(1), 4);
    EXPECT_EQ(ShopUI::pageFirstIndex(2), 13);
    // One-digit frame numbers are padded to two digits in the sprite path.
    EXPECT_EQ(ShopUI::frameSprite(4), "ui/gfx/gui_frame_04");
    EXPECT_EQ(ShopUI::frameSprite(30), "ui/gfx/gui_frame_30");

    struct Case {
        float x;
        int page;
        bool dim1, dim2, dim3;
    };
    // The page and the points switch at different places. nearestPage changes between 0.26 and
    // 0.27 and between 0.76 and 0.77, while the lit point moves between 0.27 and 0.33 and between
    // 0.5 and 0.66. So at 0.27 the nearest page is already 1 with point 0 still lit, and at 0.66
    // it is still 1 with point 2 lit. Each row has exactly one point that is not dimmed.
    const Case cases[] = {
        {0.0f, 0, false, true, true},  {0.26f, 0, false, true, true}, {0.27f, 1, false, true, true},
        {0.33f, 1, true, false, true}, {0.5f, 1, true, false, true},  {0.66f, 1, true, true, false},
        {0.76f, 1, true, true, false}, {0.77f, 2, true, true, false}, {1.0f, 2, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShopUI::nearestPage(c.x), c.page) << c.x;
        EXPECT_EQ(ShopUI::pagePointDimmed(0, c.x), c.dim1) << c.x;
        EXPECT_EQ(ShopUI::pagePointDimmed(1, c.x), c.dim2) << c.x;
        EXPECT_EQ(ShopUI::pagePointDimmed(2, c.x), c.dim3) << c.x;
    }
}

TEST(ShopRules, SnapFollowsTheFlick) {
    struct Case {
        float x, velocity, target;
    };
    // Content runs against the finger, so a negative velocity raises the position before the page
    // is picked. From 0.1 with -9000 the capped shift gives 0.4, which is page 1 at 0.5; without
    // the cap the flick would jump to the last page. With no velocity 0.26 falls back to 0 and 0.3
    // goes on to 0.5, on the same limits as nearestPage.
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f},     {0.5f, -2000.0f, 1.0f}, // 0.5 + 0.3 = 0.8
        {0.5f, 2000.0f, 0.0f},  {0.5f, -1000.0f, 0.5f}, // 0.7 stays
        {0.1f, -9000.0f, 0.5f}, {0.9f, 0.0f, 1.0f},     // the shift is capped at 0.3
        {0.3f, 0.0f, 0.5f},     {0.26f, 0.0f, 0.0f},    {1.0f, 500.0f, 1.0f}, {0.0f, -500.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShopUI::snapTarget(c.x, c.velocity), c.target) << c.x << " " << c.velocity;
}

TEST(ShopRules, RouletteEndsOnTheDrawnFrameFromEveryStart) {
    engine::Random random(77);
    // Starts at 2 because a single locked frame is won without a spin, which
    // OneLockedFrameUnlocksAtOnce covers. The fixed seed makes the 400 draws for each count
    // repeatable.
    for (int count = 2; count <= ShopUI::FRAMES_PER_PAGE; ++count) {
        std::set<int> starts, steps, choices;
        for (int run = 0; run < 400; ++run) {
            const ShopUI::Roulette r = ShopUI::Roulette::draw(count, random);
            ASSERT_GE(r.Steps, 15);
            ASSERT_LE(r.Steps, 24);
            ASSERT_GE(r.Choice, 0);
            ASSERT_LT(r.Choice, count);
            // Choice is an index among the locked frames and not a frame number. The spin has to
            // land on it whatever the start and the number of steps, since this is the frame the
            // player gets.
            EXPECT_EQ(r.positionAt(1.0f), r.Choice) << count << " " << r.Steps << " " << r.Start;
            EXPECT_EQ(r.positionAt(0.0f), r.Start);
            // It slows down: the steps of the last fifth of the time are fewer than the first.
            const int early = static_cast<int>(std::sqrt(0.2f) * static_cast<float>(r.Steps));
            // The step reached grows with the square root of the time. For 15 steps that is 6 in
            // the first fifth and 15 - 13 = 2 in the last; for 24 steps it is 10 and 24 - 21 = 3.
            const int late = r.Steps - static_cast<int>(std::sqrt(0.8f) * r.Steps);
            EXPECT_GT(early, late);
            starts.insert(r.Start);
            steps.insert(r.Steps);
            choices.insert(r.Choice);
        }
        EXPECT_EQ(static_cast<int>(starts.size()), count) << count;
        EXPECT_EQ(static_cast<int>(choices.size()), count) << count;
        // Lengths from 15 to 24 make ten values, so each of them has come up, just as each start
        // and each choice has.
        EXPECT_EQ(steps.size(), 10u) << count;
    }
}

class ShopScene : public GalleryFixture {
  protected:
    // The shop's scene is the shipped file from the source tree, while "gallery" is an empty
    // scene, enough to see that home leads there. A test that needs the real gallery removes that
    // entry before the scene is loaded.
    void SetUp() override {
        GalleryFixture::SetUp();
        std::ifstream file(std::string(FRESCO_SOURCE_DIR) + "/assets/scenes/shop.xml");
        std::stringstream text;
        text << file.rdbuf();
        engine::Resources::setMemory("scenes/shop", text.str());
        engine::Resources::setMemory("scenes/gallery", "<scene name=\"gallery\" />");
        auto backend = std::make_unique<HeldAds>();
        // The pointer is taken before the move, because ownership of the backend goes to
        // Advertisement and the test only borrows it.
        ads = backend.get();
        Advertisement::initWith(std::move(backend));
    }

    // Opens the shop for the first picture of "first". The frame value is 0 for a picture not
    // restored, 1 for one without a frame and 2 or more for a framed one. Everything is written
    // before loadScene, so that the shop starts with it, and the three steps let the scene come up
    // before ui is looked up.
    void openShop(int gold, int frame = 2) {
        User::Museum& museum = Game::User().MainMuseum();
        Game::User().setCurrentMuseumId("main");
        museum.setCurrentCollectionId("first");
        museum.setFrame("first", 0, frame);
        museum.setProgress("first", 1);
        museum.setSelected("first", 0);
        Game::User().incGold(gold);
        engine::SceneManager::loadScene("shop");
        step(3);
        GameObject* object = GameObject::findInScene("shopui");
        ui = object ? object->getComponent<ShopUI>() : nullptr;
        ASSERT_NE(ui, nullptr);
    }
    // Both ends are included: own(22, 29) leaves 30 as the only locked frame of page 0. Tests call
    // it before openShop so that the shop opens with these frames owned.
    void own(int first, int last) {
        for (int f = first; f <= last; ++f)
            Game::User().setFrame(f, true, false);
    }
    int pictureFrame() const { return Game::User().MainMuseum().getFrame("first", 0); }
    std::string saved() const { return mDisk->content("/data/savedata").value_or(""); }
    // Steps until the unlock has finished (at most ten seconds).
    int finishUnlock() {
        // The count tells the caller which phases ran: more than 300 frames means roulette and
        // pause, about 60 the pause alone, and 0 that nothing was running. At the limit it returns
        // 600 with the unlock still going.
        int frames = 0;
        while (ui->Unlocking() && frames < 600) {
            step();
            ++frames;
        }
        return frames;
    }

    ShopUI* ui = nullptr;
    HeldAds* ads = nullptr;
};

TEST_F(ShopScene, GoldUnlockRunsTheRouletteAndSaves) {
    openShop(250);
    EXPECT_EQ(Game::getNextUnlockFrameCost(), 100);
    ui->handleUnlockClick();
    EXPECT_EQ(Game::User().Gold(), 150);
    EXPECT_TRUE(ui->Unlocking());
    ui->handleUnlockClick(); // ignored while the roulette runs
    // The 150 left would still cover the first price of 100, so it is the running unlock that
    // stops the second click and not a lack of gold.
    EXPECT_EQ(Game::User().Gold(), 150);
    const int frames = finishUnlock();
    EXPECT_GT(frames, 300); // five seconds of roulette, then the one-second pause
    const int won = ui->LastUnlocked();
    EXPECT_GE(won, 22);
    EXPECT_LE(won, 30);
    EXPECT_EQ(won, 22 + ui->LastRoulette().Choice); // every frame of the page was locked
    EXPECT_TRUE(Game::User().getFrame(won));
    EXPECT_EQ(Game::User().getUnlockedFrameCount(), 1);
    EXPECT_NE(saved().find("enter_shop=\"2\""), std::string::npos);
    // The unlock has written the save itself, so nothing is pending. Changed turns true further
    // down, with a choice of frame that is not saved yet.
    EXPECT_FALSE(ui->Changed());
    EXPECT_EQ(Game::getNextUnlockFrameCost(), 200);
    ASSERT_NE(ui->UnlockButton(), nullptr);
    EXPECT_TRUE(ui->UnlockButton()->interactable());
    EXPECT_TRUE(ui->HomeButtonButton()->interactable());

    // Choosing it frames the painting; only home saves the choice.
    const std::string before = saved();
    // The neighbour must be a locked frame of the same page, so for 30, the last one, the test
    // takes 29 instead of 31.
    ui->handleFrameClick(won == 30 ? 29 : won + 1); // not owned: ignored
    EXPECT_EQ(pictureFrame(), 2);
    ui->handleFrameClick(won);
    EXPECT_EQ(pictureFrame(), won);
    EXPECT_TRUE(ui->Changed());
    EXPECT_EQ(saved(), before);
    ui->handleHomeClick();
    step(2);
    EXPECT_TRUE(loaded("gallery"));
    EXPECT_NE(saved(), before);
}

TEST_F(ShopScene, OneLockedFrameUnlocksAtOnce) {
    own(22, 29);
    openShop(300);
    ui->handleUnlockClick();
    const int frames = finishUnlock();
    // The pause takes 60 frames, which leaves a few spare; a roulette would add 300 more.
    EXPECT_LT(frames, 70); // only the one-second pause
    EXPECT_EQ(ui->LastUnlocked(), 30);
    EXPECT_EQ(ui->LastRoulette().Count, 1);
}

TEST_F(ShopScene, APageWithoutLockedFramesTakesNothing) {
    own(22, 30);
    openShop(300);
    EXPECT_FALSE(ui->UnlockButton()->interactable());
    // Calling the handlers directly goes past the disabled button, so they have to check for
    // locked frames themselves before they take gold or ask for a video.
    ui->handleUnlockClick(); // a press that arrives anyway (during a drag)
    ui->handleAdsClick();
    step();
    EXPECT_EQ(Game::User().Gold(), 300);
    EXPECT_FALSE(ui->Unlocking());
    EXPECT_TRUE(ads->videos.empty());
    // A refused click must not leave the shop held: home and dragging still work.
    EXPECT_TRUE(ui->HomeButtonButton()->interactable());
    ASSERT_NE(ui->ScrollView(), nullptr);
    EXPECT_TRUE(ui->ScrollView()->horizontal());
    // The next page still sells.
    ui->scrollToPage(1);
    // Gives the scroll time to arrive, as the unlock button follows the page in view.
    step(30);
    EXPECT_TRUE(ui->UnlockButton()->interactable());
}

TEST_F(ShopScene, NotEnoughGoldOpensTheWindowAndSpendsNothing) {
    openShop(40);
    ui->handleUnlockClick();
    step(2);
    EXPECT_EQ(ui->State(), ShopUI::WindowState::NotEnoughGold);
    EXPECT_EQ(Game::User().Gold(), 40);
    EXPECT_FALSE(ui->Unlocking());
    GameObject* panel = ui->Windows().CurrentWindow()->CurrentPanel();
    ASSERT_NE(panel, nullptr);
    // The window shows the gold the player has, 40, and not the price of 100.
    EXPECT_EQ(panel->find("caption/gold_bar/text")->getComponent<engine::Text>()->text(), "40");
    panel->find("ok_button")->getComponent<engine::Button>()->press();
    // The window needs some frames to close before the state returns to None.
    step(30);
    EXPECT_EQ(ui->State(), ShopUI::WindowState::None);
}

TEST_F(ShopScene, AVideoIsAskedForOnceUntilItAnswers) {
    openShop(0);
    ASSERT_NE(ui->AdsButton(), nullptr);
    EXPECT_TRUE(ui->AdsButton()->interactable());
    ui->handleAdsClick();
    ui->handleAdsClick(); // the double tap
    ui->handleUnlockClick();
    EXPECT_EQ(ads->videos.size(), 1u);
    EXPECT_EQ(ads->places.front(), "RV_UnlockShop:Frame");
    EXPECT_TRUE(ui->VideoPending());
    EXPECT_FALSE(ui->AdsButton()->interactable());
    step(10);
    ads->videos.front()(false); // late, and failed
    // A failed answer also ends the wait; otherwise the button would stay off and no second video
    // could be asked for.
    EXPECT_FALSE(ui->VideoPending());
    EXPECT_TRUE(ui->AdsButton()->interactable());
    EXPECT_EQ(Game::User().getUnlockedFrameCount(), 0);

    ui->handleAdsClick();
    ASSERT_EQ(ads->videos.size(), 2u);
    step(10);
    ads->videos.back()(true);
    EXPECT_TRUE(ui->Unlocking());
    // The meter counts the video; its Next hands back to the unlock.
    if (GameObject* overlay = RvMeterScript::Instance()) {
        RvMeterScript* meter = overlay->getComponent<RvMeterScript>();
        ASSERT_NE(meter, nullptr);
        // The meter opens Next only after some frames, so the loop waits for it, for ten seconds
        // at most.
        for (int i = 0; i < 600 && !meter->NextEnabled(); ++i)
            step();
        // Even with the meter finished the frame is not granted yet: the unlock waits for Next.
        EXPECT_EQ(Game::User().getUnlockedFrameCount(), 0);
        meter->handleNextClicked();
    }
    finishUnlock();
    EXPECT_EQ(Game::User().getUnlockedFrameCount(), 1);
    EXPECT_EQ(Game::User().Gold(), 0);
    // A stray second answer grants nothing more.
    ads->videos.front()(true);
    // The callback used is the first video's, which has already answered with false. Had it
    // counted now, an unlock would run here and the count would be 2.
    finishUnlock();
    EXPECT_EQ(Game::User().getUnlockedFrameCount(), 1);
}

TEST_F(ShopScene, NoFrameForAPictureThatWasNotRestored) {
    own(22, 22);
    // Frame value 0 marks the picture as not restored, so neither the owned frame 22 nor "no
    // frame" may touch it.
    openShop(0, 0);
    ui->handleFrameClick(22);
    ui->handleNoFrameClick();
    EXPECT_EQ(pictureFrame(), 0);
    EXPECT_FALSE(ui->Changed());
}

TEST_F(ShopScene, NoFrameTwiceChangesOnce) {
    openShop(0);
    int changed = 0;
    engine::Connection c = Game::EventFrameChanged.subscribe([&] { ++changed; });
    ui->handleNoFrameClick();
    EXPECT_EQ(pictureFrame(), 1);
    ui->handleNoFrameClick();
    ui->handleFrameClick(2);
    EXPECT_EQ(pictureFrame(), 2);
    // The value goes from 2 to 1 and back to 2, yet the event comes once: neither the repeated "no
    // frame" nor the return to frame 2 raises it again.
    EXPECT_EQ(changed, 1);
}

TEST_F(ShopScene, FirstVisitTutorialLeadsUnlockFrameHome) {
    // Has to come before openShop, which writes the gold and the picture into the player that this
    // reset replaces.
    Game::resetForTests();
    Game::checkInit(); // a player who never saw the shop
    openShop(100);
    ShopUITutorial* tutorial = ui->Tutorial();
    ASSERT_NE(tutorial, nullptr);
    step();
    EXPECT_STREQ(tutorial->Showing(), "unlock");
    EXPECT_FALSE(ui->ScrollView()->horizontal());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ui->PagePoint(i)->interactable());
    ui->handleNoFrameClick(); // "no frame" first does not end the tutorial's hold
    EXPECT_FALSE(ui->PagePoint(0)->interactable());
    ui->handleFrameClick(2);

    ui->handleUnlockClick();
    finishUnlock();
    const int won = ui->LastUnlocked();
    EXPECT_STREQ(tutorial->Showing(), "frame");
    EXPECT_TRUE(ui->ScrollView()->horizontal()); // dragging is back after the unlock
    // The hold is lifted in two stages: dragging returns with the end of the unlock, the page
    // points only when the won frame is chosen.
    EXPECT_FALSE(ui->PagePoint(0)->interactable());

    ui->handleFrameClick(won);
    EXPECT_STREQ(tutorial->Showing(), "");
    EXPECT_TRUE(ui->PagePoint(0)->interactable());
    step(30);
    EXPECT_STREQ(tutorial->Showing(), "");
    // The hint for home comes with a delay: it is absent 30 frames after the choice and there
    // after 70.
    step(40);
    EXPECT_STREQ(tutorial->Showing(), "home");
}

TEST_F(ShopScene, TheGalleryButtonLeadsInAndTheGalleryCanSayGoldIsShort) {
    engine::Resources::removeMemory("scenes/gallery"); // the real gallery this time
    restore("first", 2);
    Game::User().incGold(100);
    open("first", 0);
    step(90);
    GameObject* widgetObject = GameObject::findInScene("upgrade_shop_button");
    ASSERT_NE(widgetObject, nullptr);
    auto* widget = widgetObject->getComponent<UpgradeButtonScript>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->ExclIcon()->activeInHierarchy()); // 100 gold buys the first frame
    EXPECT_FALSE(widget->GoldBar()->activeInHierarchy());
    engine::Button* button = widget->GetActiveButton();
    ASSERT_EQ(button, widget->RoundShopButton());

    GalleryUI* gallery = mGallery->GalleryUI.get();
    ASSERT_NE(gallery, nullptr);
    gallery->showNotEnoughGold();
    EXPECT_EQ(gallery->State(), GalleryUI::WindowState::NotEnoughGold);
    gallery->Windows().CurrentWindow()->hide(true);
    step(30);
    EXPECT_EQ(gallery->State(), GalleryUI::WindowState::None);

    ASSERT_TRUE(button->interactable());
    button->press();
    step(3);
    EXPECT_TRUE(loaded("shop"));
    EXPECT_NE(GameObject::findInScene("shopui"), nullptr);
}

TEST_F(ShopScene, AFlickCarriesThePageOnASlowDragDoesNot) {
    openShop(0);
    engine::ScrollRect* scroll = ui->ScrollView();
    ASSERT_NE(scroll, nullptr);
    step(70); // the scene fades in from the back colour first
    const engine::Vec2 start{440.0f, 400.0f};
    // The same 200 units to the left, once slowly with a pause, once as a flick.
    auto dragLeft = [&](int frames, int holdFrames) {
        down(start);
        for (int i = 1; i <= frames; ++i)
            move({start.x - 200.0f * static_cast<float>(i) / static_cast<float>(frames), start.y});
        for (int i = 0; i < holdFrames; ++i)
            move({start.x - 200.0f, start.y});
        up({start.x - 200.0f, start.y});
        // Waits until the snap has ended and the velocity is zero, for 90 frames at most, so that
        // the next drag starts from rest.
        for (int i = 0; i < 90 && (ui->Scrolling() || scroll->velocity().x != 0.0f); ++i)
            step();
        step(5);
    };
    dragLeft(40, 20);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    dragLeft(5, 0);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
    EXPECT_EQ(ui->getNearestPage(), 1);
    // The "dis" child is the dimmed look, so the point of the page in view has it switched off.
    EXPECT_FALSE(ui->PagePoint(1)->gameObject().find("dis")->activeSelf());
    EXPECT_TRUE(ui->PagePoint(0)->gameObject().find("dis")->activeSelf());
}

TEST_F(ShopScene, TheChosenFrameHangsOnTheWallAtHome) {
    engine::Resources::removeMemory("scenes/gallery");
    openShop(100);
    ui->handleUnlockClick();
    finishUnlock();
    const int won = ui->LastUnlocked();
    ui->handleFrameClick(won);
    // The shop's own picture shows it at once.
    GameObject* shopPicture = GameObject::findInScene(ShopScript::PICTURE);
    ASSERT_NE(shopPicture, nullptr);
    EXPECT_EQ(shopPicture->getComponent<GalleryPictureScript>()->ShownFrame(), won - 1);
    ui->handleHomeClick();
    step(3);
    // This gallery came up through the home button and not through open(), so the test has to look
    // up mGallery itself.
    GameObject* object = GameObject::findInScene("gallery");
    mGallery = object ? object->getComponent<GalleryScript>() : nullptr;
    ASSERT_NE(mGallery, nullptr);
    ASSERT_FALSE(mGallery->Pictures.empty());
    EXPECT_EQ(mGallery->Pictures[0].get()->ShownFrame(), won - 1); // value n shows frame n
}

TEST_F(ShopScene, AVideoThatAnswersAfterTheShopIsGoneGrantsNothing) {
    openShop(0);
    ui->handleAdsClick();
    ASSERT_EQ(ads->videos.size(), 1u);
    engine::SceneManager::loadScene("gallery"); // the stand-in
    // The shop's scene is gone after this, so ui must not be used any more and the check reads the
    // player alone.
    step(3);
    ads->videos.front()(true);
    step(10);
    EXPECT_EQ(Game::User().getUnlockedFrameCount(), 0);
}

TEST_F(ShopScene, TheVideoButtonWaitsForAVideo) {
    ads->ready = false;
    openShop(0);
    EXPECT_FALSE(ui->AdsButton()->interactable());
    ads->ready = true;
    // One frame is enough: the button follows the backend's readiness while the shop is open,
    // without a click.
    step();
    EXPECT_TRUE(ui->AdsButton()->interactable());
}
