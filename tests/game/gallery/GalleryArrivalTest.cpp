// Paintings and banners still on their way (the browser game's later packages): a restored
// picture on the wall and a collections card show the loading look, ask for what they need and
// take it when it arrives.
#include "../HeldPackages.h"
#include "GalleryFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/io/Packages.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/gallery/RichCollectionItem.h"
#include "game/gallery/RichCollectionsWindow.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class GalleryArrivalTest : public GalleryFixture {
  protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        mPackages.install();
    }
    bool requested(const std::string& name) const { return mPackages.requested(name); }
    void arrive(const std::string& package, const std::string& path) {
        mPackages.arrive(package, path);
        step(2);
    }

    HeldPackages mPackages;
};

TEST_F(GalleryArrivalTest, ARestoredPictureWaitsWithTheLoadingLookAndTakesItsPaintingOnArrival) {
    restore("first", 2);
    open("first", 1);
    EXPECT_TRUE(requested("gallery"));
    EXPECT_TRUE(requested("paintings-first"));
    GalleryPictureScript* first = mGallery->Pictures[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->PaintingShown());
    EXPECT_TRUE(first->WaitingForPainting());
    auto* painting = first->GalleryPicture();
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->material().mainTexture()->name(), "placeholder picture");

    arrive("paintings-first", "gfx/jpg/test_one.jpg");
    // The arrived file decodes on a worker first (where there are threads).
    for (int i = 0; i < 500 && first->WaitingForPainting(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(first->WaitingForPainting());
    EXPECT_EQ(painting->material().mainTexture()->width(), 4);
    // The package came without the second picture's file: it stops waiting.
    EXPECT_FALSE(mGallery->Pictures[1].get()->WaitingForPainting());
}

TEST_F(GalleryArrivalTest, ACollectionsCardWaitsForItsBannerAndTheWindowAsksForWhatCanBePlayed) {
    restore("first", 1);
    Game::User().MainMuseum().setUnlocked("one", true);
    open("first", 1);
    mGallery->GalleryUI.get()->handleMenuClick();
    step(2);
    auto* rich =
        dynamic_cast<RichCollectionsWindow*>(mGallery->GalleryUI.get()->Windows().CurrentWindow());
    ASSERT_NE(rich, nullptr);
    auto card = [&](const char* id) {
        return rich->ChildMap().at(id).second->gameObject().getComponent<RichCollectionItem>();
    };
    EXPECT_TRUE(card("first")->BannerPending());
    EXPECT_TRUE(requested("rest"));
    EXPECT_TRUE(requested("paintings-one"));
    EXPECT_FALSE(requested("paintings-second")) << "a locked collection is not fetched";

    arrive("rest", "gfx/banner/banner_test.jpg");
    EXPECT_FALSE(card("first")->BannerPending());
    auto* banner =
        card("first")->gameObject().find("item/panel/background")->getComponent<engine::RawImage>();
    ASSERT_NE(banner->texture(), nullptr);
    EXPECT_EQ(banner->texture()->width(), 4);
}
