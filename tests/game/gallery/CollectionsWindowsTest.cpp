// The collections windows, the secret gallery's notices and the picture credits on the real
// gallery scene: which collection the list calls current, the cards' order and marks, where a
// tap leads, the locked collection's gold and video unlocks (with a second tap and a late
// video), and the plain list's rows.
#include "../HeldAds.h"
#include "GalleryFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/features/shop/NotEnoughGoldWindow.h"
#include "game/gallery/CollectionsWindow.h"
#include "game/gallery/InfoWindows.h"
#include "game/gallery/LockedCollectionWindow.h"
#include "game/gallery/RichCollectionItem.h"
#include "game/gallery/RichCollectionsWindow.h"

#include <vector>

// Most tests prepare progress and locks, open the gallery scene, bring up a window through
// GalleryUI and then tap its controls by path; a few call the windows' static rules without a
// scene. The host has one current window, and window<W>() returns it only if it has the asked
// type, so the same call shows which window is open. A tap can close a window or load another
// scene, so tests fetch the window again after it. Outcomes are read from Game::User, the save
// file and the loaded scene, and videos end when the test calls the callback kept in ads->videos.
class CollectionsWindowsTest : public GalleryFixture {
  protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        auto backend = std::make_unique<HeldAds>();
        ads = backend.get();
        Advertisement::initWith(std::move(backend));
    }

    // Looks the gallery up on each call, because taps can load another scene and a kept pointer
    // would then be stale. It is null while no gallery is loaded.
    GalleryUI* ui() const {
        GameObject* object = GameObject::findInScene("gallery");
        GalleryScript* gallery = object ? object->getComponent<GalleryScript>() : nullptr;
        return gallery ? gallery->GalleryUI.get() : nullptr;
    }
    // Null means no gallery, no open window or a window of another type, so a check against null
    // also tests which window is open.
    template <class W> W* window() const {
        return ui() ? dynamic_cast<W*>(ui()->Windows().CurrentWindow()) : nullptr;
    }
    // Taps the button at a path below the window's panel and then steps two frames so that the
    // effect shows. The tap may close the window, so w should not be used afterwards unless the
    // test expects it to stay.
    void press(UIWindow* w, std::string_view path) {
        ASSERT_NE(w, nullptr);
        GameObject* object = w->CurrentPanel() ? w->CurrentPanel()->find(path) : nullptr;
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<engine::Button>()->press();
        step(2);
    }
    // Presses the card of `collection` in the open rich window.
    void pressCard(const std::string& collection) {
        auto* rich = window<RichCollectionsWindow>();
        ASSERT_NE(rich, nullptr);
        // Cards are found by collection id and not by position, since their order depends on which
        // collections are unlocked.
        auto found = rich->ChildMap().find(collection);
        ASSERT_NE(found, rich->ChildMap().end());
        auto* card = found->second.second->gameObject().getComponent<RichCollectionItem>();
        card->Button()->press();
        step(2);
    }
    std::string saved() const { return mDisk->content("/data/savedata").value_or(""); }

    HeldAds* ads = nullptr;
};

TEST_F(CollectionsWindowsTest, CurrentCollectionFallsBackToTheNextWithPicturesToPlay) {
    User::Museum& museum = Game::User().MainMuseum();
    museum.setCurrentCollectionId("first");
    restore("first", 2);
    EXPECT_EQ(RichCollectionsWindow::currentCollection(), "first");
    // With its four pictures restored "first" has nothing left to play, so the newly unlocked
    // "second" takes over.
    restore("first", 4);
    museum.setUnlocked("second", true);
    EXPECT_EQ(RichCollectionsWindow::currentCollection(), "second");
    restore("second", 3);
    restore("one", 1);
    // The answer is only worked out and not stored: after "second" was returned above, the
    // player's current collection is still "first", which is why the fallback ends there.
    EXPECT_EQ(RichCollectionsWindow::currentCollection(), "first"); // nothing left: itself
}

TEST_F(CollectionsWindowsTest, CardMarksFollowProgressLockAndTheCurrentCollection) {
    struct Case {
        int restored, pictures;
        bool unlocked, current, selection;
        bool bar, lock, check, play;
    } cases[] = {
        {1, 4, true, false, false, true, false, false, false},  // in progress
        {1, 4, true, true, true, true, false, false, true},     // in progress, playing
        {4, 4, true, false, false, false, false, true, false},  // done: the tick
        {4, 4, true, true, true, false, false, false, true},    // done and current: play only
        {0, 0, true, false, false, false, false, true, false},  // no pictures
        {0, 3, false, false, false, false, true, false, false}, // locked
        {0, 3, false, true, true, false, false, false, true},   // locked but current
    };
    // The bar belongs to a collection in progress and gives way to the tick when all pictures are
    // restored; an empty collection, 0 of 0, counts as done. Being current adds the play icon and
    // takes away the tick and the lock, but leaves the bar: 1 of 4 and current shows bar and play
    // together.
    for (const Case& c : cases) {
        const auto m = RichCollectionItem::decideMarks(c.restored, c.pictures, c.unlocked,
                                                       c.current, c.selection);
        EXPECT_EQ(m.progressBar, c.bar) << c.restored << "/" << c.pictures;
        EXPECT_EQ(m.lock, c.lock) << c.restored << "/" << c.pictures;
        EXPECT_EQ(m.checkmark, c.check) << c.restored << "/" << c.pictures;
        EXPECT_EQ(m.playIcon, c.play) << c.restored << "/" << c.pictures;
    }
    // The bar's length is restored over pictures, here 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(RichCollectionItem::decideMarks(1, 4, true, false, false).fraction, 0.25f);
}

TEST_F(CollectionsWindowsTest, CardsListOpenCollectionsFirstAndShowTheirState) {
    restore("first", 1);
    Game::User().MainMuseum().setUnlocked("one", true);
    open("first", 1);
    ui()->handleMenuClick();
    step(2);
    auto* rich = window<RichCollectionsWindow>();
    ASSERT_NE(rich, nullptr);
    std::vector<std::string> order;
    for (const auto* c : RichCollectionsWindow::cardOrder())
        order.push_back(c->CollectionId());
    // The unlocked "one" stands before "second", which is still locked.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "one", "second"}));
    EXPECT_EQ(rich->ChildMap().size(), 3u);
    auto card = [&](const char* id) {
        return rich->ChildMap().at(id).second->gameObject().getComponent<RichCollectionItem>();
    };
    // The current collection is in progress with 1 of 4, so its card has both the bar and the play
    // icon, as in the second row of the marks table.
    EXPECT_TRUE(card("first")->Progressbar()->activeSelf());
    EXPECT_TRUE(card("first")->PlayIcon()->activeSelf());
    EXPECT_TRUE(card("second")->Lock()->activeSelf());
    EXPECT_FALSE(card("second")->Progressbar()->activeSelf());
    auto* text = card("first")->gameObject().find("progressbar/text")->getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "1 / 4");
}

TEST_F(CollectionsWindowsTest, TapRoutesByProgressAndLock) {
    struct Case {
        const char* card;
        int progress;
        bool unlocked;
        const char* scene; // "" when the locked window opens instead
    } cases[] = {
        {"one", 0, true, "main3d"},
        {"one", 1, true, "gallery"},
        {"second", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The framework calls SetUp and TearDown once for the whole test, so each row renews the
        // fixture by hand; otherwise progress, scene and videos of the row before would carry
        // over. Tearing down first keeps the calls paired, and the framework's own TearDown ends
        // the last row.
        TearDown();
        SetUp();
        restore("first", 1);
        Game::User().MainMuseum().setUnlocked(c.card, c.unlocked);
        if (c.progress > 0)
            restore(c.card, c.progress);
        open("first", 1);
        ui()->handleMenuClick();
        step(2);
        pressCard(c.card);
        // An unlocked collection without progress goes straight into play and one with a restored
        // picture to the gallery; both become current. A locked one only opens the offer.
        if (*c.scene) {
            EXPECT_TRUE(loaded(c.scene));
            EXPECT_EQ(Game::User().MainMuseum().getCurrentCollectionId(), c.card);
        } else {
            auto* locked = window<LockedCollectionWindow>();
            ASSERT_NE(locked, nullptr);
            EXPECT_EQ(locked->GameItemDesc()->GameItemId(), c.card);
            step(120); // the list's panel has faded out and is gone
            EXPECT_EQ(GameObject::findInScene("canvas")->find("dialog_richcollections"), nullptr);
            // Closing it brings the list back.
            press(locked, "caption/close_button");
            // Closing the offer opens the list anew, after the panel of the earlier one was
            // already gone.
            EXPECT_NE(window<RichCollectionsWindow>(), nullptr);
        }
    }
}

TEST_F(CollectionsWindowsTest, HintNamesTheCollectionAfterTheCurrentOne) {
    // hintKey reads the current collection from the player, so this has to be set first, but no
    // scene is needed. With "first" current, "second" comes right after it and gets the first
    // text, and "one" gets the other.
    Game::User().MainMuseum().setCurrentCollectionId("first");
    EXPECT_STREQ(LockedCollectionWindow::hintKey("second"), "lockedcollection.completefree1");
    EXPECT_STREQ(LockedCollectionWindow::hintKey("one"), "lockedcollection.completefree2");
}

TEST_F(CollectionsWindowsTest, GoldUnlockSpendsOnceAndStartsTheCollection) {
    restore("first", 1);
    Game::User().incGold(1000);
    open("first", 1);
    const auto* second = Game::MainMuseumDesc()->getCollectionDesc("second");
    ui()->showLockedCollection(second);
    step(2);
    auto* locked = window<LockedCollectionWindow>();
    ASSERT_NE(locked, nullptr);
    // Two taps in the same frame, before the window is gone. The first one closes it and the
    // host lets go of it, so the test holds it for the second tap as its button would.
    const std::shared_ptr<UIWindow> keep = ui()->Windows().CurrentWindowHandle();
    locked->handleUnlockClick();
    locked->handleUnlockClick();
    // The price is 300: 1000 - 300 = 700. A second charge would have left 400.
    EXPECT_EQ(Game::User().Gold(), 700);
    step(2);
    EXPECT_TRUE(Game::User().MainMuseum().isUnlocked("second"));
    // The bought collection becomes current before main3d loads, and the unlock is already in the
    // save file.
    EXPECT_EQ(Game::User().MainMuseum().getCurrentCollectionId(), "second");
    EXPECT_NE(saved().find("second"), std::string::npos);
    EXPECT_TRUE(loaded("main3d"));
}

TEST_F(CollectionsWindowsTest, GoldUnlockWithoutEnoughGoldChangesNothing) {
    restore("first", 1);
    open("first", 1);
    ui()->showLockedCollection(Game::MainMuseumDesc()->getCollectionDesc("second"));
    step(2);
    auto* locked = window<LockedCollectionWindow>();
    ASSERT_NE(locked, nullptr);
    press(locked, "gold_button");
    // The offer remains the host's current window, because the gold window is attached to it as
    // its Overlap and does not replace it.
    EXPECT_EQ(window<LockedCollectionWindow>(), locked);
    EXPECT_FALSE(Game::User().MainMuseum().isUnlocked("second"));
    EXPECT_EQ(Game::User().Gold(), 0);

    // The gold window says so on top; the offer steps aside and comes back when it closes.
    auto* gold = dynamic_cast<NotEnoughGoldWindow*>(locked->Overlap());
    ASSERT_NE(gold, nullptr);
    // Time for the offer to fade out. Only its panel is switched off; the window object lives on
    // and is the one that returns.
    step(60);
    EXPECT_FALSE(locked->CurrentPanel()->activeSelf());
    press(gold, "ok_button");
    step(60);
    // Once the gold window has closed, the offer lets go of it and shows its own panel again, with
    // the same object still current.
    EXPECT_EQ(locked->Overlap(), nullptr);
    EXPECT_EQ(window<LockedCollectionWindow>(), locked);
    EXPECT_TRUE(locked->CurrentPanel()->activeSelf());
}

TEST_F(CollectionsWindowsTest, VideoUnlockStartsPlayAndAFailureReopensTheList) {
    restore("first", 1);
    open("first", 1);
    ui()->showLockedCollection(Game::MainMuseumDesc()->getCollectionDesc("second"));
    step(2);
    press(window<LockedCollectionWindow>(), "video_button");
    // The offer stays open while the video is pending, so its button can be tapped again and has
    // to ignore the tap.
    press(window<LockedCollectionWindow>(), "video_button"); // a second tap asks for nothing
    ASSERT_EQ(ads->videos.size(), 1u);
    EXPECT_EQ(ads->places[0], "RV_UnlockGallery");
    ads->videos[0](false);
    step(2);
    EXPECT_FALSE(Game::User().MainMuseum().isUnlocked("second"));
    // After the failure the card list replaces the offer, and the player can start over from
    // there.
    ASSERT_NE(window<RichCollectionsWindow>(), nullptr);

    pressCard("second");
    press(window<LockedCollectionWindow>(), "video_button");
    // The new offer asks for its own video, so this answer is at index 1; index 0 is the failed
    // one.
    ASSERT_EQ(ads->videos.size(), 2u);
    ads->videos[1](true);
    step(2);
    EXPECT_TRUE(Game::User().MainMuseum().isUnlocked("second"));
    EXPECT_EQ(Game::User().MainMuseum().getCurrentCollectionId(), "second");
    EXPECT_TRUE(loaded("main3d"));
}

TEST_F(CollectionsWindowsTest, LateVideoUnlocksButLeavesTheCurrentWindowAlone) {
    restore("first", 1);
    open("first", 1);
    ui()->showLockedCollection(Game::MainMuseumDesc()->getCollectionDesc("second"));
    step(2);
    press(window<LockedCollectionWindow>(), "video_button");
    // Closes the offer while its video is still unanswered, so the answer arrives with the list as
    // the current window.
    press(window<LockedCollectionWindow>(), "caption/close_button");
    auto* rich = window<RichCollectionsWindow>();
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(ads->videos.size(), 1u);
    ads->videos[0](true);
    step(2);
    // The reward does not depend on the offer being open: the collection is unlocked and saved.
    // Starting play does depend on it, so the player stays in the list.
    EXPECT_TRUE(Game::User().MainMuseum().isUnlocked("second"));
    EXPECT_NE(saved().find("\"second\""), std::string::npos);
    // Comparing with the earlier pointer shows that the list was left open and not opened a second
    // time.
    EXPECT_EQ(window<RichCollectionsWindow>(), rich);
    EXPECT_FALSE(loaded("main3d"));
}

TEST_F(CollectionsWindowsTest, ListBackgroundsFollowTheRowState) {
    using B = CollectionsWindow::Backgrounds;
    // A started row that is current takes the first background, or the second with an event; one
    // that is not current takes the third either way. A row not started takes the fourth, or the
    // fifth with an event, even if it is current. Only a current row without an event that is not
    // started has two, the first and the fourth.
    struct Case {
        bool current, event, started;
        B expected;
    } cases[] = {
        {true, false, true, {true, false, false, false, false}},
        {true, false, false, {true, false, false, true, false}},
        {true, true, true, {false, true, false, false, false}},
        {true, true, false, {false, false, false, false, true}},
        {false, false, true, {false, false, true, false, false}},
        {false, true, true, {false, false, true, false, false}},
        {false, false, false, {false, false, false, true, false}},
        {false, true, false, {false, false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectionsWindow::decideBackgrounds(c.current, c.event, c.started), c.expected)
            << c.current << c.event << c.started;
}

TEST_F(CollectionsWindowsTest, PlainListShowsTheSecretRowAndReadableRows) {
    restore("first", 2);
    // One opened picture is enough for the secret gallery to have something to show.
    Game::User().SecretMuseum().setFogged("hidden", 0, User::FoggedState::Opened);
    open("first", 2);
    ui()->showMenu();
    step(60); // appeared
    auto* list = window<CollectionsWindow>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 4u); // the secret gallery and three collections
    // The secret gallery takes index 0, so the museum's collections start at 1.
    GameObject* secret = list->Items()[0].get();
    EXPECT_TRUE(secret->find("background_secret")->activeSelf());
    GameObject* first = list->Items()[1].get();
    auto* text = first->find("text")->getComponent<engine::Text>();
    EXPECT_EQ(text->text(), Game::Loc().getString("coll.first"));
    // The text must be fully opaque after the window's appearance, for which the 60 frames above
    // allow time.
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    EXPECT_EQ(first->find("text_progress")->getComponent<engine::Text>()->text(), "2 / 4");
    EXPECT_TRUE(first->find("background_active")->activeSelf());
    EXPECT_TRUE(list->Items()[2]->find("background_locked")->activeSelf());
    // Tapping the secret row leads to the secret gallery.
    secret->getComponent<engine::Button>()->press();
    step(2);
    // The tap changes the player's current museum, which is what tells the two galleries apart
    // here.
    EXPECT_EQ(Game::User().CurrentMuseum().MuseumId(), "mainsecret");
}

TEST_F(CollectionsWindowsTest, NoticesCloseUnsuccessfullyAndTheCreditsOkSucceeds) {
    restore("first", 1);
    open("first", 0);
    struct Case {
        std::function<void()> open;
        const char* button;
        bool success;
    } cases[] = {
        {[&] { ui()->showWelcomeSecretGallery(); }, "ok_button", false},
        {[&] { ui()->showWelcomeSecretGallery(); }, "caption/close_button", false},
        {[&] { ui()->showSecretGalleryLocked(); }, "ok_button", false},
        {[&] { ui()->showSecretGalleryLocked(); }, "caption/close_button", false},
        {[&] { ui()->showGalleryPictureInfo(0); }, "ok_button", true},
        {[&] { ui()->showGalleryPictureInfo(0); }, "caption/close_button", false},
    };
    for (const Case& c : cases) {
        c.open();
        step(2);
        UIWindow* w = ui()->Windows().CurrentWindow();
        ASSERT_NE(w, nullptr) << c.button;
        // Starts as the opposite of the expected value, so the check also fails if OnHide is never
        // raised. The handler has to be added before the press, because the press is what closes
        // the window.
        bool result = !c.success;
        w->OnHide() += [&result](bool ok) { result = ok; };
        press(w, c.button);
        EXPECT_EQ(result, c.success) << c.button;
        // No window may stay behind, as the next row opens its own in the same gallery.
        EXPECT_EQ(ui()->State(), GalleryUI::WindowState::None);
    }
}

TEST_F(CollectionsWindowsTest, CreditsComeFromTheLanguageFiles) {
    restore("first", 1);
    // The keys are the picture's id, test_one, with .name, .author and .year; the name ends up in
    // the title field. The language is loaded and selected before the gallery opens, so the texts
    // are there when the window is filled.
    engine::Resources::setMemory("loc/xx", R"(<loc name="xx"><str name="test_one.name">Un</str>
      <str name="test_one.author">Peintre</str><str name="test_one.year">1890</str></loc>)");
    Game::Loc().loadLanguage("loc/xx");
    Game::Loc().selectLanguage("xx");
    open("first", 0);
    ui()->handleInfoClick();
    step(2);
    auto* info = window<GalleryPictureInfoWindow>();
    ASSERT_NE(info, nullptr);
    auto text = [&](const char* path) {
        return info->CurrentPanel()->find(path)->getComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text("body/title"), "Un");
    EXPECT_EQ(text("body/author"), "Peintre");
    EXPECT_EQ(text("body/year"), "1890");
}

TEST_F(CollectionsWindowsTest, TheCardListScrollsByWheelAndByFinger) {
    restore("first", 1);
    open("first", 1);
    ui()->handleMenuClick();
    step(60);
    auto* rich = window<RichCollectionsWindow>();
    ASSERT_NE(rich, nullptr);
    engine::RectTransform* content = rich->Scroll()->content();
    const float start = content->anchoredPosition().y;
    // The three cards of the test museum fit the view: a pull moves the list, and it springs
    // back once let go.
    engine::Input::setMousePresent(true);
    // The pointer is placed over the list before the wheel turns, so that the list is what
    // scrolls.
    engine::Input::reportMouseMove({270, 480});
    engine::Input::reportMouseWheel({0, -3});
    step(2);
    // Checked after only two frames, before the list has sprung back; the 120 frames below give it
    // time to return to its start.
    EXPECT_GT(content->anchoredPosition().y, start + 20.0f);
    step(120);
    EXPECT_NEAR(content->anchoredPosition().y, start, 1.0f);
    down({270, 300});
    // The finger goes up by 10 times 20, 200 units in all. While it holds on, the list stays
    // pulled away, and it may return only after the release.
    for (int i = 1; i <= 10; ++i)
        move({270, 300.0f + 20.0f * static_cast<float>(i)});
    EXPECT_GT(content->anchoredPosition().y, start + 20.0f);
    up({270, 500});
    step(120);
    EXPECT_NEAR(content->anchoredPosition().y, start, 1.0f);
}

TEST_F(CollectionsWindowsTest, TheSecretButtonWelcomesOnceAndSaysWhenThereIsNothingToShow) {
    restore("first", 1);
    open("first", 1);
    ui()->handleSecretClick();
    step(2);
    // No secret picture has been opened yet, so the button explains this and the player stays in
    // the main museum.
    ASSERT_NE(window<SecretGalleryLockedWindow>(), nullptr);
    press(window<SecretGalleryLockedWindow>(), "ok_button");

    // With one picture opened the same button now enters the secret gallery, and the first entry
    // brings the welcome.
    Game::User().SecretMuseum().setFogged("hidden", 0, User::FoggedState::Opened);
    ui()->handleSecretClick();
    step(3);
    ASSERT_EQ(Game::User().CurrentMuseum().MuseumId(), "mainsecret");
    EXPECT_NE(window<WelcomeSecretGalleryWindow>(), nullptr);
    press(window<WelcomeSecretGalleryWindow>(), "ok_button");
    // Back in the main museum and in again: no second welcome.
    ui()->handleSecretClick();
    step(3);
    ui()->handleSecretClick();
    step(3);
    EXPECT_EQ(Game::User().CurrentMuseum().MuseumId(), "mainsecret");
    // The button works both ways, so these two clicks leave and enter again; the state None shows
    // that the second entry opened no window.
    EXPECT_EQ(ui()->State(), GalleryUI::WindowState::None);
}
