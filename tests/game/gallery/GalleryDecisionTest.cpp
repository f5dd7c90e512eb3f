// The gallery's decision tables as tables: collection progress and spots, walls, the hand-back
// after a level, which controls show, and the progress strip's sizes.
#include "game/gallery/GalleryProgressBar.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/GalleryUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mode = GalleryScript::LevelFinishMode;

// Progress counts the leading non-zero frames, so 2, 0, 5 gives 1. The rows fit a spot count of
// progress plus one, capped at the collection's size, or at one more than the size when allowNext
// is set: three restored pictures of three give 3 spots without it and 4 with it.
TEST(GalleryDecisionTest, ProgressStopsAtTheFirstUnrestoredAndSpotsAddTheNext) {
    struct Case {
        std::vector<int> frames;
        bool allowNext;
        int progress;
        int spots;
    };
    // The empty collection counts as complete at progress 0, so with allowNext it still yields one
    // spot rather than none.
    const Case cases[] = {
        {{0, 0, 0}, true, 0, 1},
        {{2, 1, 0}, false, 2, 3},
        {{2, 0, 5}, true, 1, 2}, // a later frame does not count past a gap
        {{2, 2, 2}, false, 3, 3},
        {{2, 2, 2}, true, 3, 4}, // complete, with a look at the next collection
        {{}, true, 0, 1},
    };
    for (const Case& c : cases) {
        // A vector has no stream operator of its own, so PrintToString turns the frames into text
        // that names the failing row.
        SCOPED_TRACE(testing::PrintToString(c.frames));
        const int p = GalleryScript::collectionProgress(c.frames);
        // The computed progress, not the expected one, goes on into spotCount below, so a wrong
        // progress can fail both checks of a row.
        EXPECT_EQ(p, c.progress);
        EXPECT_EQ(GalleryScript::spotCount(p, static_cast<int>(c.frames.size()), c.allowNext),
                  c.spots);
    }
}

// Inner walls fill from the left, four spots to a wall without the shop and three with it, and the
// last one takes the remainder: 7 spots with the shop become 3, 3, 1. The zeros at both ends stay
// even when there are no spots at all.
TEST(GalleryDecisionTest, WallsCarrySpotsBetweenTwoEmptyEnds) {
    struct Case {
        int spots;
        bool shop;
        std::vector<int> layout;
    };
    const Case cases[] = {
        {5, false, {0, 4, 1, 0}}, {4, false, {0, 4, 0}},      {1, true, {0, 1, 0}},
        {6, true, {0, 3, 3, 0}},  {7, true, {0, 3, 3, 1, 0}}, {0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        // The spot count alone identifies a row because no two rows share one; a row that repeats
        // a count would need the shop flag in the trace as well.
        SCOPED_TRACE(c.spots);
        // Comparing whole vectors checks the number of walls as well as each wall's load, and the
        // capacity comes from spotsPerWall, so a change there shows up here too.
        EXPECT_EQ(GalleryScript::wallLayout(c.spots, GalleryScript::spotsPerWall(c.shop)),
                  c.layout);
    }
}

// The plan is worked out from plain values, so every branch can be checked without a scene. With
// shop focus, progress on picture 1 places the camera at 0 and lets the picture appear after the
// flight; picture 0 has no predecessor to fly from, so it appears in place with no move.
TEST(GalleryDecisionTest, HandBackAfterALevel) {
    struct Case {
        const char* name;
        // Selected is a zero-based index while spots and progress are counts, so a just restored
        // picture has selected equal to progress minus one.
        int selected, spots, progress;
        bool fogged;
        Mode mode;
        bool focusShop;
        // expected
        bool place;
        // Where the camera is put first, not where a flight ends. It is clamped to the last spot
        // (9 of 3 spots gives 2) and is 0 when place is false.
        int index;
        // At most one of the three appear flags is set in a row; replay with shop focus moves on
        // with none of them.
        bool moveOn, appearAfterFlight, appearNow, appearInPlace;
    };
    const Case cases[] = {
        {"progress, shop focus: fly in from the picture before", 1, 3, 2, false, Mode::Progress,
         true, true, 0, true, true, false, false},
        {"progress, no shop focus: appear in place, then move on", 1, 3, 2, false, Mode::Progress,
         false, true, 1, true, false, true, false},
        {"progress on the first picture, shop focus: no flight", 0, 2, 1, false, Mode::Progress,
         true, true, 0, false, false, false, true},
        {"progress on the first picture, no shop focus", 0, 2, 1, false, Mode::Progress, false,
         true, 0, true, false, true, false},
        {"fogged collection: appear in place", 1, 2, 2, true, Mode::Progress, true, true, 1, false,
         false, false, true},
        {"replay, shop focus: fly on", 2, 5, 4, false, Mode::Replay, true, true, 2, true, false,
         false, false},
        {"replay, no shop focus: appear, fly on", 2, 5, 4, false, Mode::Replay, false, true, 2,
         true, false, true, false},
        {"no level: stand at the selected picture", 2, 5, 4, false, Mode::None, true, true, 2,
         false, false, false, false},
        {"a selection past the spots is clamped", 9, 3, 2, false, Mode::None, true, true, 2, false,
         false, false, false},
        {"nothing selected: the camera stays", -1, 3, 2, false, Mode::Progress, true, false, 0,
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GalleryScript::HandBack plan = GalleryScript::planHandBack(
            c.selected, c.spots, c.progress, c.fogged, c.mode, c.focusShop);
        EXPECT_EQ(plan.place, c.place);
        EXPECT_EQ(plan.index, c.index);
        EXPECT_EQ(plan.moveOn, c.moveOn);
        EXPECT_EQ(plan.appearAfterFlight, c.appearAfterFlight);
        EXPECT_EQ(plan.appearNow, c.appearNow);
        EXPECT_EQ(plan.appearInPlace, c.appearInPlace);
    }
}

TEST(GalleryDecisionTest, ShowButtons) {
    using In = GalleryUI::ButtonsInput;
    using Fog = User::FoggedState;
    using Play = GalleryUI::PlayLook;
    using Up = GalleryUI::UpgradeLook;
    // The base case has four spots for three pictures, so spot 3 is the last one and lies beyond
    // the pictures. Each case below changes only the fields it is about.
    auto input = [](int spot, int frame, Fog fog) {
        In in;
        in.visible = true;
        in.nearestSpot = spot;
        in.spotCount = 4;
        in.pictureCount = 3;
        in.frame = frame;
        in.fog = fog;
        in.frameCost = 150;
        return in;
    };
    // Rows are filled by position, so a new field or a changed order here means editing every row;
    // the neighbouring bools would swap without a compile error.
    struct Case {
        const char* name;
        In in;
        bool left, right, zoomIn, zoomOut, progressBar, secretNext, infoImage;
        Play play;
        Up upgrade;
        int gold;
    };
    In closedVideo = input(1, 2, Fog::Closed);
    closedVideo.videoReady = true;
    In closedNoVideo = input(1, 2, Fog::Closed);
    In last = input(3, 0, Fog::Unfogged);
    In zoomed = input(1, 2, Fog::Unfogged);
    // Zooming hides the main controls, yet zoom-out and the info image stay on, and the play and
    // upgrade looks are still decided.
    zoomed.visible = false;
    zoomed.zoomed = true;
    In secret = input(0, 2, Fog::Opened);
    secret.secretMuseum = true;
    In replay = input(1, 2, Fog::Unfogged);
    replay.allowReplay = true;
    In noShopFrame1 = input(0, 1, Fog::Unfogged);
    // Without the shop the picture's frame value picks the upgrade: frame 1 is offered for the 150
    // gold of frameCost, frame 2 for a video at no gold.
    noShopFrame1.shopEnabled = false;
    In noShopFrame2Video = input(0, 2, Fog::Unfogged);
    noShopFrame2Video.shopEnabled = false;
    noShopFrame2Video.videoReady = true;
    const Case cases[] = {
        {"a restored picture in the middle", input(1, 2, Fog::Unfogged), true, true, true, false,
         true, false, true, Play::Play, Up::Gold, 0},
        {"closed curtain, video ready", closedVideo, true, true, false, false, true, false, false,
         Play::Video, Up::Disabled, 0},
        {"closed curtain, no video: no play control", closedNoVideo, true, true, false, false, true,
         false, false, Play::Disabled, Up::Disabled, 0},
        {"the last spot: no zoom, no right arrow", last, true, false, false, false, true, false,
         true, Play::Play, Up::Gold, 0},
        {"zoomed in: only zoom-out", zoomed, false, false, false, true, false, false, true,
         Play::Play, Up::Gold, 0},
        {"secret museum", secret, false, true, false, false, false, true, false, Play::Play,
         Up::Disabled, 0},
        {"replay", replay, true, true, true, false, true, false, true, Play::Replay, Up::Gold, 0},
        {"no shop, frame 1: buy a frame", noShopFrame1, false, true, true, false, true, false, true,
         Play::Play, Up::Gold, 150},
        {"no shop, frame 2: a video", noShopFrame2Video, false, true, true, false, true, false,
         true, Play::Play, Up::Video, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GalleryUI::Buttons b = GalleryUI::decideButtons(c.in);
        // The main group follows visible directly, which is why the table has no column for it.
        EXPECT_EQ(b.main, c.in.visible);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.right, c.right);
        EXPECT_EQ(b.zoomIn, c.zoomIn);
        EXPECT_EQ(b.zoomOut, c.zoomOut);
        EXPECT_EQ(b.progressBar, c.progressBar);
        EXPECT_EQ(b.secretNext, c.secretNext);
        EXPECT_EQ(b.infoImage, c.infoImage);
        EXPECT_EQ(b.play, c.play);
        EXPECT_EQ(b.upgrade, c.upgrade);
        EXPECT_EQ(b.upgradeGold, c.gold);
    }
}

TEST(GalleryDecisionTest, ProgressStripScalesWithoutDividingByZero) {
    // Ten pictures make thirteen marks; the last picture's mark is under the observer at 1.
    constexpr float PULSE = 1.0f; // the pulse's top: 1 + 0.25 + 0.25
    // Mark 9 of 13 stands for the tenth picture, at 9 / (10 - 1) = 1, exactly under the observer,
    // so it gets the full growth.
    EXPECT_FLOAT_EQ(GalleryProgressBar::itemScale(9, 13, 1.0f, PULSE), 1.5f);
    // At the pulse's bottom the mark under the observer keeps its 0.25 of growth.
    EXPECT_FLOAT_EQ(GalleryProgressBar::itemScale(9, 13, 1.0f, -1.0f), 1.25f);
    EXPECT_FLOAT_EQ(GalleryProgressBar::itemScale(0, 13, 1.0f, PULSE), 1.0f);
    // The observer at 0.95 is at slot 0.95 * 9 = 8.55, a little over half a slot from mark 8,
    // which is near enough to grow.
    EXPECT_GT(GalleryProgressBar::itemScale(8, 13, 0.95f, PULSE), 1.0f);
    // One picture: four marks, no slot to stand for; nothing grows and nothing is NaN.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(GalleryProgressBar::itemScale(i, 4, 0.0f, PULSE), 1.0f);
    // One picture leaves zero gaps to divide by and no pictures leave minus one; both must give 0,
    // whatever the offset.
    EXPECT_FLOAT_EQ(GalleryUI::progressObserver(0, 0.0f, 1), 0.0f);
    EXPECT_FLOAT_EQ(GalleryUI::progressObserver(0, 0.3f, 0), 0.0f);
    // The offset counts in spots and is added to the index before scaling: (2 - 0.5) / (4 - 1) =
    // 0.5.
    EXPECT_FLOAT_EQ(GalleryUI::progressObserver(2, -0.5f, 4), 0.5f);
}
