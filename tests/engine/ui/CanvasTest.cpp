// The canvas: scaling to any screen (and to none), what it draws in which order, group alpha,
// clipping, batching, and the image geometry the skin relies on.
#include "UiFixture.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <cmath>
#include <limits>

using namespace engine;
using uitest::UiTest;

namespace {

TEST(CanvasScaleTest, FitsTheReferenceLayoutAndNeverDividesByZero) {
    using M = Canvas::ScreenMatchMode;
    const Vec2 ref{540, 960};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec2 screen, reference;
        M mode;
        float match, expected;
    };
    const std::vector<Case> cases{
        {"the reference phone, doubled", {1080, 1920}, ref, M::Expand, 0.5f, 2.0f},
        {"a tall phone keeps the width", {1080, 2340}, ref, M::Expand, 0.5f, 2.0f},
        {"a tablet keeps the height", {1536, 2048}, ref, M::Expand, 0.5f, 2048.0f / 960.0f},
        {"shrink picks the larger ratio", {1536, 2048}, ref, M::Shrink, 0.5f, 1536.0f / 540.0f},
        {"match width", {1080, 2340}, ref, M::MatchWidthOrHeight, 0.0f, 2.0f},
        {"match height", {1080, 2340}, ref, M::MatchWidthOrHeight, 1.0f, 2340.0f / 960.0f},
        {"halfway is the geometric mean",
         {1080, 3840},
         ref,
         M::MatchWidthOrHeight,
         0.5f,
         std::sqrt(2.0f * 4.0f)},
        {"minimized window", {0, 0}, ref, M::Expand, 0.5f, 1.0f},
        {"no reference size", {1080, 1920}, {0, 0}, M::MatchWidthOrHeight, 0.5f, 1.0f},
        {"not a number", {nan, 1920}, ref, M::Expand, 0.5f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::computeScale(c.screen, c.reference, c.mode, c.match), c.expected, 1e-4f)
            << c.name;
}

TEST_F(UiTest, CanvasCoversTheScreenAndFollowsItsChanges) {
    auto* dot = element("dot", {270, 480}, {10, 10});
    Screen::setSize(1080, 1920);
    frames(1);
    EXPECT_FLOAT_EQ(mCanvas->scaleFactor(), 2.0f);
    const Rect r = mCanvasObject->rectTransform()->rect();
    EXPECT_FLOAT_EQ(r.width, 540.0f);
    EXPECT_FLOAT_EQ(r.height, 960.0f);
    EXPECT_EQ(mCanvas->pixelRect(), Rect(0, 0, 1080, 1920));
    // Canvas world space is screen pixels.
    const Vec3 centre = dot->transform().position();
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);

    // A degenerate reference still gives a usable canvas.
    mCanvas->setReferenceResolution({0, 0});
    frames(1);
    const Rect d = mCanvasObject->rectTransform()->rect();
    EXPECT_FLOAT_EQ(d.width, 1080.0f);
    EXPECT_FLOAT_EQ(d.height, 1920.0f);
}

// Reordering siblings changes what an interface draws on top, which the redraw check sees in
// the lists; it asks for no frame of its own, so under an opaque window it draws nothing.
TEST_F(UiTest, ReorderedSiblingsRedrawOnlyWhereTheyShow) {
    auto* back = element("back", {270, 480}, {200, 200});
    back->addComponent<Image>().setColor({1, 0, 0, 1});
    element("front", {300, 500}, {200, 200})->addComponent<Image>().setColor({0, 0, 1, 1});
    frames(1);
    EXPECT_FALSE(Engine::needsRedraw());
    back->transform().setAsLastSibling();
    EXPECT_TRUE(Engine::needsRedraw());
    frames(1);

    GameObject* window = GameObject::create("window", nullptr, true);
    window->addComponent<Canvas>().setSortingOrder(100);
    GameObject* backdrop = element("backdrop", window, {270, 480}, {540, 960});
    backdrop->addComponent<Image>().setColor({0.2f, 0.2f, 0.2f, 1});
    frames(1);
    back->transform().setAsFirstSibling();
    EXPECT_FALSE(Engine::needsRedraw());
}

class DrawTest : public UiTest {
  protected:
    UiDrawList draw() {
        Canvas::forceUpdateCanvases();
        UiDrawList list;
        mCanvas->build(list);
        return list;
    }
};

TEST_F(DrawTest, GroupsFadeClipAndMergeBatches) {
    auto* panel = element("panel", {270, 480}, {200, 200});
    panel->addComponent<Image>().setColor({1, 0, 0, 1});
    auto& group = panel->addComponent<CanvasGroup>();
    group.setAlpha(0.5f);
    panel->addComponent<RectMask2D>();
    element("child", panel, {100, 100}, {400, 50})->addComponent<Image>();

    UiDrawList list = draw();
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(list.vertices()[4].color.a, 0.5f);
    // Same (white) texture, but the child is clipped: two batches, the second with the panel's
    // screen rect as its clip.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_FALSE(list.batches()[0].clipped);
    EXPECT_TRUE(list.batches()[1].clipped);
    EXPECT_EQ(list.batches()[1].clip, Rect(170, 380, 200, 200));

    // Without the mask both quads are one batch; a hidden group draws nothing.
    panel->getComponent<RectMask2D>()->setEnabled(false);
    EXPECT_EQ(draw().batches().size(), 1u);
    group.setAlpha(0.0f);
    EXPECT_TRUE(draw().vertices().empty());
}

TEST_F(DrawTest, NestedSortingCanvasDrawsOnItsOwnAndMaskGraphicCanHide) {
    auto* popup = element("popup", {270, 480}, {100, 100});
    popup->addComponent<Image>();
    auto& nested = popup->addComponent<Canvas>();
    nested.setOverrideSorting(true);
    nested.setSortingOrder(10);
    auto* frame = element("frame", {270, 480}, {300, 300});
    frame->addComponent<Image>();
    frame->addComponent<Mask>().setShowMaskGraphic(false);
    element("inside", frame, {150, 150}, {20, 20})->addComponent<Image>();

    // The root draws only "inside" (the mask's own image is hidden, the popup is separate).
    UiDrawList root = draw();
    EXPECT_EQ(root.vertices().size(), 4u);
    const auto order = Canvas::drawingCanvases();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], mCanvas);
    EXPECT_EQ(order[1], &nested);
    // The popup draws above and takes the touch first.
    EXPECT_EQ(EventSystem::raycastTop({270, 480})->name(), "popup");
}

TEST_F(DrawTest, GeometryOffTheScreenOrOutsideItsClipIsLeftOut) {
    element("a", {100, 100}, {50, 50})->addComponent<Image>();
    // A HUD element parked above the screen, with a texture of its own that would split the
    // batch of its on-screen neighbours.
    auto* parked = element("parked", {270, 960 + 200}, {100, 100});
    parked->addComponent<Image>().setSprite(
        Sprite::create(Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200))));
    element("b", {200, 100}, {50, 50})->addComponent<Image>();
    element("edge", {540 + 20, 480}, {60, 60})->addComponent<Image>(); // a third on-screen

    UiDrawList list = draw();
    EXPECT_EQ(list.vertices().size(), 12u);
    EXPECT_EQ(list.batches().size(), 1u);
    // Bobbing out of sight changes nothing that is drawn, so nothing is redrawn.
    const uint64_t hash = list.hash();
    parked->rectTransform()->setAnchoredPosition({270, 960 + 190});
    EXPECT_EQ(draw().hash(), hash);
    // Sliding in, it draws between its neighbours again.
    parked->rectTransform()->setAnchoredPosition({270, 480});
    list = draw();
    EXPECT_EQ(list.vertices().size(), 16u);
    EXPECT_EQ(list.batches().size(), 3u);

    // Inside a mask, a child scrolled wholly out of the mask's rect is left out too.
    auto* view = element("view", {270, 700}, {100, 100});
    view->addComponent<RectMask2D>();
    element("shown", view, {50, 50}, {20, 20})->addComponent<Image>();
    element("scrolled_away", view, {50, 250}, {20, 20})->addComponent<Image>();
    EXPECT_EQ(draw().vertices().size(), 20u);
}

class ImageMeshTest : public UiTest {
  protected:
    // An 80x80 sprite with 20-pixel borders at 2 pixels per unit: 10-unit corners.
    void SetUp() override {
        UiTest::SetUp();
        auto texture = Texture::fromPixels(80, 80, std::vector<uint8_t>(80 * 80 * 4, 255));
        sprite = std::make_shared<Sprite>(texture, Rect(0, 0, 80, 80), Vec2(0.5f, 0.5f), 2.0f,
                                          Vec4(20, 20, 20, 20));
        image = &element("image", {270, 480}, {200, 100})->addComponent<Image>();
        image->setSprite(sprite);
    }
    UiMesh mesh() {
        UiMesh m;
        image->populateMesh(m);
        return m;
    }
    static float area(const UiMesh& m) {
        float total = 0;
        const auto& v = m.vertices();
        const auto& i = m.indices();
        for (size_t k = 0; k + 2 < i.size(); k += 3) {
            Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
            total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return total;
    }
    std::shared_ptr<Sprite> sprite;
    Image* image = nullptr;
};

TEST_F(ImageMeshTest, SlicedCornersKeepTheirSizeAndShrinkWhenTheRectIsSmaller) {
    image->setType(Image::Type::Sliced);
    UiMesh m = mesh();
    ASSERT_EQ(m.vertices().size(), 36u); // nine quads
    // The first quad is the lower-left corner: 10x10 units, a quarter of the sprite's uvs.
    EXPECT_EQ(m.vertices()[0].position, Vec2(-100, -50));
    EXPECT_EQ(m.vertices()[2].position, Vec2(-90, -40));
    EXPECT_EQ(m.vertices()[2].uv, Vec2(0.25f, 0.25f));
    EXPECT_NEAR(area(m), 200.0f * 100.0f, 0.1f);

    image->rectTransform()->setSizeDelta({12, 100});
    m = mesh();
    EXPECT_NEAR(m.vertices()[2].position.x - m.vertices()[0].position.x, 6.0f, 1e-4f);
    EXPECT_NEAR(area(m), 12.0f * 100.0f, 0.1f);

    // A frame without its centre: only the border ring is drawn.
    image->rectTransform()->setSizeDelta({200, 100});
    image->setFillCenter(false);
    EXPECT_NEAR(area(mesh()), 200.0f * 100.0f - 180.0f * 80.0f, 0.1f);

    // A sprite whose rect lies outside its texture is clamped to no pixels: drawn plain, with
    // finite uvs, instead of dividing its borders by nothing.
    image->setSprite(std::make_shared<Sprite>(sprite->texture(), Rect(500, 500, 10, 10),
                                              Vec2(0.5f, 0.5f), 2.0f, Vec4(20, 20, 20, 20)));
    m = mesh();
    ASSERT_EQ(m.vertices().size(), 4u);
    for (const auto& v : m.vertices())
        EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
}

TEST_F(ImageMeshTest, FilledImagesCoverTheirShareOfTheRect) {
    image->setType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    for (Case c : {Case{Image::FillMethod::Horizontal, 0, 0.3f},
                   {Image::FillMethod::Horizontal, 1, 0.3f},
                   {Image::FillMethod::Vertical, 0, 0.75f},
                   {Image::FillMethod::Radial360, 0, 0.25f},
                   {Image::FillMethod::Radial360, 2, 0.6f},
                   {Image::FillMethod::Radial360, 3, 1.0f},
                   {Image::FillMethod::Radial360, 1, 0.0f}}) {
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        image->setFillAmount(c.amount);
        UiMesh m = mesh();
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        if (c.method != Image::FillMethod::Radial360)
            EXPECT_NEAR(area(m), 200.0f * 100.0f * c.amount, 0.5f);
        else if (c.amount == 0.0f || c.amount == 1.0f || c.amount == 0.25f)
            EXPECT_NEAR(area(m), 200.0f * 100.0f * c.amount, 0.5f); // whole quadrants
        else
            EXPECT_GT(area(m), 0.0f);
        for (const auto& v : m.vertices()) {
            EXPECT_GE(v.uv.x, -1e-5f);
            EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        }
    }
    // Filled from the right: the quad hugs the right edge.
    image->setFillMethod(Image::FillMethod::Horizontal);
    image->setFillOrigin(1);
    image->setFillAmount(0.25f);
    EXPECT_EQ(mesh().vertices()[0].position.x, 50.0f);
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    image->setPreserveAspect(true);
    UiMesh m = mesh();
    EXPECT_EQ(m.vertices()[0].position, Vec2(-50, -50));
    EXPECT_EQ(m.vertices()[2].position, Vec2(50, 50));
}

} // namespace
