// The gallery scene on the headless engine: set-up and its corrections, the looks it hangs,
// captions, Play, and the camera under a scripted finger (tap or drag, flick and snap, the
// edges, flights and their locks).
#include "GalleryFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TextureLoader.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

using Mode = GalleryScript::LevelFinishMode;

TEST_F(GalleryFixture, SetUpHangsOnePictureASpotWithItsLook) {
    restore("first", 2);
    open("first", 1);
    // Two restored, the boss silhouette next: 3 spots on ceil(3 / 3) + 2 walls.
    ASSERT_EQ(mGallery->SpotCount(), 3);
    EXPECT_NE(GameObject::findInScene("wall_02"), nullptr);
    EXPECT_EQ(GameObject::findInScene("wall_03"), nullptr);
    EXPECT_FLOAT_EQ(spotX(1) - spotX(0), 20.0f);
    GalleryPictureScript* restored = mGallery->Pictures[0].get();
    GalleryPictureScript* boss = mGallery->Pictures[2].get();
    ASSERT_TRUE(restored && boss);
    EXPECT_TRUE(restored->PaintingShown());
    EXPECT_EQ(restored->ShownFrame(), 1); // frame value 2 with the shop: gallery_frame_02
    EXPECT_FALSE(boss->PaintingShown());
    EXPECT_EQ(boss->ShownFrame(), -1);
    EXPECT_TRUE(boss->SilhouetteBoss()->activeSelf());
    EXPECT_FALSE(boss->Silhouette()->activeSelf());
    // The camera stands at the selected picture.
    EXPECT_FLOAT_EQ(rigX(), spotX(1));
    // The interface's shade takes the wall's colour (wall 1 here, wall 2 for "second").
    auto shadeTexture = [] {
        GameObject* shade = GameObject::findInScene("top_shade");
        auto* image = shade ? shade->getComponent<engine::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->texture().get() : nullptr;
    };
    const engine::Texture* wallOne = shadeTexture();
    ASSERT_NE(wallOne, nullptr);

    // Complete, with a look beyond: the next collection's first picture as a door.
    restore("first", 4);
    open("first", 3);
    ASSERT_EQ(mGallery->SpotCount(), 5);
    GalleryPictureScript* door = mGallery->Pictures[4].get();
    EXPECT_EQ(door->PictureDesc()->CollectionId(), "second");
    EXPECT_TRUE(door->SilhouetteDoor()->activeSelf());
    EXPECT_EQ(door->ShownFrame(), -1);
    EXPECT_EQ(mGallery->Pictures[2].get()->BossEffects(), 1);

    restore("second", 1);
    open("second", 0);
    EXPECT_NE(shadeTexture(), nullptr);
    EXPECT_NE(shadeTexture(), wallOne);
}

TEST_F(GalleryFixture, AnEmptyCurrentCollectionIsCorrectedToOneBegun) {
    struct Case {
        const char* name;
        int first, second; // restored pictures
        const char* current;
        const char* expected;
    };
    const Case cases[] = {
        {"the first begun and unfinished", 2, 0, "one", "first"},
        {"none unfinished: back to the closest with a picture", 4, 0, "one", "first"},
        {"the current one has a picture", 2, 1, "second", "second"},
        {"nothing restored anywhere", 0, 0, "second", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::User().MainMuseum().setCurrentCollectionId("first");
        for (const char* id : {"first", "second"})
            for (int i = 0; i < 4; ++i)
                Game::User().MainMuseum().setFrame(id, i, 0);
        restore("first", c.first);
        restore("second", c.second);
        Game::User().MainMuseum().setProgress("first", c.first);
        Game::User().MainMuseum().setProgress("second", c.second);
        Game::User().MainMuseum().setCurrentCollectionId(c.current);
        GalleryScript::correctCurrentCollection();
        EXPECT_EQ(Game::User().MainMuseum().getCurrentCollectionId(), c.expected);
    }
}

TEST_F(GalleryFixture, CaptionFollowsTheCameraAndNextNeedsTwoSpots) {
    restore("first", 2);
    open("first", 0);
    GalleryUI* ui = mGallery->GalleryUI.get();
    ASSERT_NE(ui, nullptr);
    step(3);
    ASSERT_NE(ui->LabelTitle(), nullptr);
    EXPECT_FALSE(ui->LabelTitle()->text().empty());
    // Fades over 5 units: half way at 2.5.
    mGallery->CameraObject.get()->transform().setPosition(engine::Vec3(spotX(0) + 2.5f, 0, -32));
    step(2);
    EXPECT_NEAR(ui->InfoText()->color().a, 0.5f, 0.02f);
    // Next rises between the last two spots.
    EXPECT_FLOAT_EQ(mGallery->nextAlpha(spotX(1)), 0.0f);
    EXPECT_FLOAT_EQ(mGallery->nextAlpha((spotX(1) + spotX(2)) / 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(mGallery->nextAlpha(spotX(2)), 1.0f);

    // A collection begun from nothing has one spot: no stretch to fade over, Next hidden.
    for (int i = 0; i < 2; ++i)
        Game::User().MainMuseum().setFrame("first", i, 0);
    open("second", 0);
    ASSERT_EQ(mGallery->SpotCount(), 1);
    EXPECT_FLOAT_EQ(mGallery->nextAlpha(spotX(0) + 3.0f), 0.0f);
    step(3);
    EXPECT_EQ(mGallery->GalleryUI.get()->InfoText()->text(), "");
}

TEST_F(GalleryFixture, PlayStartsTheNextPictureReplaysOrMovesOn) {
    // In front of the next picture to play.
    restore("first", 2);
    open("first", 2);
    mGallery->GalleryUI.get()->handlePlayClick();
    step();
    EXPECT_TRUE(loaded("main3d"));
    EXPECT_EQ(Game::User().MainMuseum().getSelected("first"), 2);
    EXPECT_TRUE(mDisk->content("/data/savedata").has_value());

    // In front of a restored picture whose follower is restored too: a replay of it.
    open("first", 0);
    EXPECT_TRUE(mGallery->GalleryUI.get()->allowReplay(0));
    EXPECT_FALSE(mGallery->GalleryUI.get()->allowReplay(1));
    mGallery->GalleryUI.get()->handlePlayClick();
    step();
    EXPECT_TRUE(loaded("main3d"));
    EXPECT_EQ(Game::User().MainMuseum().getSelected("first"), 0);

    // The collection is whole: Play moves on to the next one.
    restore("first", 4);
    open("first", 3);
    mGallery->GalleryUI.get()->handlePlayClick();
    step();
    EXPECT_TRUE(loaded("main3d"));
    EXPECT_EQ(Game::User().MainMuseum().getCurrentCollectionId(), "second");
    EXPECT_EQ(Game::User().MainMuseum().getSelected("second"), 0);
}

TEST_F(GalleryFixture, ATouchIsATapUntilItTravelsThenTheWallFollowsTheFinger) {
    restore("first", 3);
    open("first", 1);
    step(70); // the scene fades in from the back colour, which takes taps meanwhile
    const float start = rigX();
    const engine::Vec2 centre = screenOf(start, 1.0f);
    // Down: nothing moves. A wobble under the threshold stays a tap.
    down(centre);
    EXPECT_FLOAT_EQ(rigX(), start);
    move(screenOf(start + 0.1f, 1.0f));
    EXPECT_FALSE(mGallery->Drag);
    EXPECT_FLOAT_EQ(rigX(), start);
    up(screenOf(start + 0.1f, 1.0f));
    // The tap on a restored picture opens the frame shop.
    step();
    EXPECT_TRUE(loaded("shop"));

    open("first", 1);
    // A slow drag 3 units to the left of the wall moves the camera 3 units right, minus the
    // part before the threshold.
    engine::Vec2 at = drag(centre, -3.0f, 30);
    EXPECT_TRUE(mGallery->Drag);
    EXPECT_NEAR(rigX() - start, 3.0f, 0.35f);
    // Held still, then lifted: no flick; it snaps to the nearest spot.
    for (int i = 0; i < 12; ++i)
        move(at);
    up(at);
    EXPECT_FALSE(mGallery->CameraInertial.get()->IsScrolling() &&
                 std::fabs(mGallery->CameraInertial.get()->LastForce()) > 10.0f);
    settle();
    EXPECT_FLOAT_EQ(rigX(), spotX(1));
}

TEST_F(GalleryFixture, AFlickGlidesAndSettlesOnTheNextPicture) {
    restore("first", 3);
    open("first", 1);
    const engine::Vec2 centre = screenOf(rigX(), 1.0f);
    // A short quick push, lifted while moving.
    const engine::Vec2 at = drag(centre, -1.0f, 6);
    up(at);
    GalleryCameraInertial* inertial = mGallery->CameraInertial.get();
    EXPECT_TRUE(inertial->IsScrolling() || mGallery->Flying());
    EXPECT_GT(inertial->LastForce(), 10.0f);
    float last = rigX();
    bool monotonic = true;
    for (int i = 0; i < 600 && (inertial->IsScrolling() || mGallery->Flying()); ++i) {
        step();
        monotonic = monotonic && rigX() >= last - 1e-4f;
        last = rigX();
    }
    EXPECT_TRUE(monotonic); // glides and settles without a bounce back
    EXPECT_FLOAT_EQ(rigX(), spotX(2));
    EXPECT_EQ(Game::User().MainMuseum().getSelected("first"), 2);
}

TEST_F(GalleryFixture, TheWallResistsPastItsEnds) {
    restore("first", 3);
    open("first", 3);
    GalleryCameraInertial* inertial = mGallery->CameraInertial.get();
    const float last = spotX(mGallery->SpotCount() - 1);
    // Half way into the 5-unit margin a step moves half as far; at its end nothing moves.
    mGallery->CameraObject.get()->transform().setPosition(engine::Vec3(last + 2.5f, 0, -32));
    EXPECT_FLOAT_EQ(inertial->slide(1.0f), 0.5f);
    for (int i = 0; i < 200; ++i)
        inertial->slide(1.0f);
    EXPECT_LE(rigX(), last + 5.0f + 1e-3f);
    // Back towards the wall there is no resistance.
    EXPECT_FLOAT_EQ(inertial->slide(-1.0f), -1.0f);
    // A glide into the end stops by itself and flies back to the last spot.
    inertial->applyForce(5000.0f);
    settle();
    EXPECT_FLOAT_EQ(rigX(), last);
}

TEST_F(GalleryFixture, ALockedHandBackFlightReplacedMidWayLeavesNoLockNorHiddenPicture) {
    // Back from restoring the second picture, shop focus on: the camera flies in from the
    // first picture with touches locked and the new picture hidden until it lands.
    restore("first", 2);
    Game::User().MainMuseum().setSelected("first", 1);
    Game::FocusShop = true;
    GalleryScript::FinishedLevel = Mode::Progress;
    open("first", 1);
    GalleryPictureScript* restored = mGallery->Pictures[1].get();
    ASSERT_TRUE(mGallery->Flying());
    EXPECT_TRUE(mGallery->CameraFlyHardLockInteraction);
    EXPECT_FALSE(restored->gameObject().activeSelf());
    step(5);

    // An arrow press (say) replaces it half way.
    mGallery->cameraFly(0, 1.0f, false, false);
    EXPECT_FALSE(mGallery->CameraFlyHardLockInteraction);
    EXPECT_TRUE(restored->gameObject().activeSelf());
    EXPECT_TRUE(restored->PaintingShown());
    settle();
    EXPECT_FLOAT_EQ(rigX(), spotX(0));
    // Touches work again: a drag moves the camera.
    const float before = rigX();
    drag(screenOf(before, 1.0f), -2.0f, 20);
    EXPECT_GT(rigX(), before + 1.0f);

    // Left alone, the hand-back lands and the picture plays its appear sequence.
    GalleryScript::FinishedLevel = Mode::Progress;
    open("first", 1);
    settle();
    EXPECT_FLOAT_EQ(rigX(), spotX(1));
    EXPECT_TRUE(mGallery->Pictures[1].get()->gameObject().activeSelf());
    EXPECT_TRUE(mGallery->Pictures[1].get()->Animated());
    EXPECT_FALSE(mGallery->CameraFlyHardLockInteraction);
}

TEST_F(GalleryFixture, ALockedFlightOffersTheShopOnlyForAFramedPicture) {
    // Enough gold for the first frame, never in the shop.
    Game::resetForTests();
    Game::checkInit();
    Game::User().incGold(500);
    restore("first", 2);
    struct Case {
        const char* name;
        int selected;
        bool shop;
    };
    const Case cases[] = {
        {"the picture in front is restored", 0, true},
        {"the picture in front is still to play", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("first", c.selected);
        mGallery->cameraFly(1, 4.0f, false, true);
        step(60);
        EXPECT_EQ(loaded("shop"), c.shop);
        if (!c.shop) {
            EXPECT_FLOAT_EQ(rigX(), spotX(1));
            EXPECT_FALSE(mGallery->CameraFlyHardLockInteraction);
        }
    }
}

TEST_F(GalleryFixture, ZoomInAndOutOnlyAtRest) {
    restore("first", 2);
    open("first", 0);
    GalleryUI* ui = mGallery->GalleryUI.get();
    mGallery->CameraObject.get()->transform().setPosition(engine::Vec3(spotX(0) + 1.0f, 0, -32));
    ui->handleZoomInClick();
    EXPECT_FALSE(mGallery->Zoomed()); // not at rest on the spot
    mGallery->CameraObject.get()->transform().setPosition(engine::Vec3(spotX(0), 0, -32));
    ui->handleZoomInClick();
    EXPECT_TRUE(mGallery->Zoomed());
    step(40);
    EXPECT_EQ(mGallery->Camera.get()->transform().localPosition().z,
              GalleryScript::ZOOM_POSITION.z);
    EXPECT_FALSE(mGallery->Pictures[0].get()->FramesObject()->activeSelf());
    // Touches are ignored while zoomed.
    drag(screenOf(spotX(0), 1.0f), -3.0f, 20);
    EXPECT_FLOAT_EQ(rigX(), spotX(0));
    up(screenOf(spotX(0), 1.0f));
    ui->handleZoomOutClick();
    step(40);
    EXPECT_FALSE(mGallery->Zoomed());
    EXPECT_FLOAT_EQ(mGallery->Camera.get()->transform().localPosition().z, 0.0f);
    EXPECT_TRUE(mGallery->Pictures[0].get()->FramesObject()->activeSelf());
}

TEST_F(GalleryFixture, WindowsHideTheControlsAndTheirCloseBringsThemBack) {
    restore("first", 2);
    open("first", 1);
    step(70);
    GalleryUI* ui = mGallery->GalleryUI.get();
    struct Case {
        const char* name;
        void (GalleryUI::*opener)();
        GalleryUI::WindowState state;
    };
    const Case cases[] = {
        {"daily missions", &GalleryUI::handleDailyMissionClick,
         GalleryUI::WindowState::DailyMission},
        {"the meter", &GalleryUI::handleRvMeterClick, GalleryUI::WindowState::RvMeter},
        {"settings", &GalleryUI::handleSettingsClick, GalleryUI::WindowState::Settings},
        {"congratulations", &GalleryUI::showCongratulations,
         GalleryUI::WindowState::Congratulations},
        {"not enough gold", &GalleryUI::showNotEnoughGold, GalleryUI::WindowState::NotEnoughGold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (ui->*c.opener)();
        step();
        ASSERT_EQ(ui->State(), c.state);
        EXPECT_FALSE(ui->LastButtons().main);
        EXPECT_FALSE(mGallery->Interactable());
        // Touches do not move the camera while a window is open.
        const float before = rigX();
        drag(screenOf(before, 1.0f), -3.0f, 10);
        up(screenOf(before, 1.0f));
        EXPECT_FLOAT_EQ(rigX(), before);
        ui->Windows().CurrentWindow()->hide(false);
        step(30);
        EXPECT_EQ(ui->State(), GalleryUI::WindowState::None);
        EXPECT_TRUE(ui->LastButtons().main);
        EXPECT_TRUE(mGallery->Interactable());
    }
}

TEST_F(GalleryFixture, AMouseDragsAndFlicksLikeAFinger) {
    restore("first", 3);
    open("first", 1);
    step(70);
    const float start = rigX();
    engine::Vec2 at = screenOf(start, 1.0f);
    const float pixelsPerUnit = screenOf(start + 1.0f, 1.0f).x - at.x;
    engine::Input::reportMouseMove(at);
    step();
    engine::Input::reportMouseButton(0, true);
    step();
    EXPECT_FLOAT_EQ(rigX(), start); // pressing moves nothing
    for (int i = 0; i < 6; ++i) {
        at.x -= pixelsPerUnit * 0.2f;
        engine::Input::reportMouseMove(at);
        step();
    }
    EXPECT_GT(rigX(), start + 0.5f);
    engine::Input::reportMouseButton(0, false);
    step();
    settle();
    EXPECT_FLOAT_EQ(rigX(), spotX(2));
}

// The restored paintings are decoded off the main thread and picked up when they land, hung
// from the start at their image's proportions; a damaged one keeps the silhouettes' box. A
// loader whose room is taken by pictures nobody collects delays them, never hides them.
TEST_F(GalleryFixture, PaintingsLandFromTheDecodeQueueAtTheirImagesSize) {
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/tests/game/core/data/tiny.jpg",
                     std::ios::binary);
    std::ostringstream jpeg;
    jpeg << in.rdbuf();
    for (bool loaderFull : {false, true}) {
        SCOPED_TRACE(loaderFull ? "loader full" : "room in the loader");
        SetUp();
        engine::Resources::setMemory("gfx/jpg/test_one.jpg", jpeg.str());
        engine::Resources::setMemory("gfx/jpg/test_two.jpg", "not a jpeg");
        for (size_t i = 0; loaderFull && i < TextureLoader::MAX_PREFETCHED; ++i) {
            const std::string other = "gfx/other_" + std::to_string(i);
            engine::Resources::setMemory(TextureLoader::jpgResourcePath(other), jpeg.str());
            TextureLoader::prefetch(other);
        }
        restore("first", 2);
        engine::LogCapture log;
        open("first", 1);
        GalleryPictureScript* good = mGallery->Pictures[0].get();
        GalleryPictureScript* damaged = mGallery->Pictures[1].get();
        // 4x2 fitted into 8.5x10, before the decode has landed (when it could be asked for).
        if (!loaderFull) {
            EXPECT_FLOAT_EQ(good->PaintingSize().x, 8.5f);
            EXPECT_FLOAT_EQ(good->PaintingSize().y, 4.25f);
        }

        auto* painting =
            good->gameObject().find("gallery_picture")->getComponent<engine::MeshRenderer>();
        ASSERT_NE(painting, nullptr);
        auto landed = [&] { return painting->material().mainTexture() && painting->enabled(); };
        for (int i = 0; i < 2000 && !landed(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        ASSERT_TRUE(landed());
        const auto& texture = painting->material().mainTexture();
        EXPECT_EQ(texture->width(), 4);
        EXPECT_EQ(texture->filter(), engine::Texture::Filter::Trilinear);
        EXPECT_TRUE(good->PaintingShown());
        EXPECT_FLOAT_EQ(good->PaintingSize().y, 4.25f);
        EXPECT_EQ(log.contains("painting decoded: gfx/test_one"), !loaderFull);

        step(GalleryPictureScript::ROOM_WAIT_FRAMES + 2);
        EXPECT_TRUE(log.contains("texture gfx/jpg/test_two.jpg: cannot decode"));
        EXPECT_TRUE(damaged->PaintingShown());
        EXPECT_TRUE(damaged->gameObject()
                        .find("gallery_picture")
                        ->getComponent<engine::MeshRenderer>()
                        ->enabled());
        EXPECT_FLOAT_EQ(damaged->PaintingSize().y, GalleryPictureScript::MAX_HEIGHT);
        TearDown();
    }
}
