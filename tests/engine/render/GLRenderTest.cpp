// Real frames through OpenGL ES on an offscreen context (Mesa's software rasterizer here),
// checked by sampling pixels: texture orientation, depth shading, blending, sorting, render
// textures and the interface overlay. Skipped where no GL context can be made.
#include "RenderFixture.h"

#include "engine/render/OffscreenContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

using namespace engine;

namespace {

constexpr int SIZE = 64;

class GLRenderTest : public rendertest::RenderTest {
  protected:
    static void SetUpTestSuite() {
        sContext = new OffscreenContext();
        if (!sContext->create())
            sSkip = "no offscreen GL context: " + sContext->error();
    }
    static void TearDownTestSuite() {
        delete sContext;
        sContext = nullptr;
    }
    void SetUp() override {
        RenderTest::SetUp();
        if (!sSkip.empty())
            GTEST_SKIP() << sSkip;
        sContext->makeCurrent();
        ASSERT_TRUE(Renderer::instance().initGL());
        Screen::setSize(SIZE, SIZE);
        Renderer::instance().setScreenTarget(std::make_shared<RenderTexture>(SIZE, SIZE));
    }
    void TearDown() override { RenderTest::TearDown(); }

    // Draws and answers the pixel x from the left, y from the top.
    struct Frame {
        std::vector<uint8_t> pixels;
        Color at(int x, int y) const {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * SIZE + x) * 4];
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    };
    static Frame frame() {
        Renderer::instance().renderFrame(SIZE, SIZE);
        Frame f{Renderer::instance().readScreenPixels(SIZE, SIZE)};
        EXPECT_EQ(f.pixels.size(), size_t(SIZE) * SIZE * 4);
        if (f.pixels.empty())
            f.pixels.assign(size_t(SIZE) * SIZE * 4, 0);
        return f;
    }
    static MeshRenderer& quad(Vec3 position, Vec2 size, Material material) {
        GameObject* go = GameObject::create("quad");
        go->transform().setPosition(position);
        auto& r = go->addComponent<MeshRenderer>();
        r.setMesh(Mesh::quad(size.x, size.y));
        r.setMaterial(std::move(material));
        return r;
    }

    static inline OffscreenContext* sContext = nullptr;
    static inline std::string sSkip;
};

void expectColor(Color actual, Color expected, const char* where, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(GLRenderTest, ATexturedQuadShowsItsPictureTheRightWayUp) {
    Camera& camera = makeCamera({0, 0, -5}, true);
    camera.setOrthographicSize(1);
    camera.setBackgroundColor(Color(0, 0, 0));
    // Top row red, green; bottom row blue, white, as an image file is written.
    auto texture = Texture::fromPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    texture->setFilter(Texture::Filter::Point);
    Material picture("unlit/texture");
    picture.setMainTexture(texture);
    MeshRenderer& q = quad({0, 0, 0}, {2, 2}, picture);

    Frame f = frame();
    expectColor(f.at(16, 16), Color(1, 0, 0), "top left");
    expectColor(f.at(48, 16), Color(0, 1, 0), "top right");
    expectColor(f.at(16, 48), Color(0, 0, 1), "bottom left");
    expectColor(f.at(48, 48), Color(1, 1, 1), "bottom right");

    // Texture offset shifts the picture: half a texture to the left shows the right column.
    q.material().setMainTextureOffset({0.5f, 0});
    f = frame();
    expectColor(f.at(16, 16), Color(0, 1, 0), "offset top left");
    // A tint multiplies.
    q.material().setMainTextureOffset({0, 0});
    q.material().setColor(Color(0.5f, 0.5f, 0.5f));
    expectColor(frame().at(48, 48), Color(0.5f, 0.5f, 0.5f), "tinted", 0.03f);
}

TEST_F(GLRenderTest, DepthShadingBlendingAndSortingOrder) {
    Camera& camera = makeCamera({0, 0, -5}, true);
    camera.setOrthographicSize(1);
    camera.setBackgroundColor(Color(0, 0, 0));

    // A depth body's side: u runs 0 at the face to 1 at the back and darkens along it.
    Material side("unlit/depth");
    side.setColor(Color(1, 1, 1));
    side.setColor("_ShadeColor", Color(0, 0, 0));
    quad({0, 0.5f, 1}, {2, 1}, side);
    Frame f = frame();
    EXPECT_GT(f.at(2, 16).r, 0.9f);
    EXPECT_NEAR(f.at(32, 16).r, 0.5f, 0.05f);
    EXPECT_LT(f.at(61, 16).r, 0.1f);

    // Two half-transparent sprites at the same place: the higher sorting order is on top.
    auto white = Sprite::create(Texture::white(), 0.5f); // 2 x 2 units
    auto sprite = [&](Color c, int order) {
        GameObject* go = GameObject::create("sprite");
        go->transform().setPosition({0, -0.5f, 0});
        go->transform().setLocalScale({1, 0.5f, 1});
        auto& r = go->addComponent<SpriteRenderer>();
        r.setSprite(white);
        r.setColor(c);
        r.setSortingOrder(order);
        return &r;
    };
    sprite(Color(0, 0, 1, 0.5f), 2);
    sprite(Color(1, 0, 0, 1), 1);
    f = frame();
    // Opaque red first, then half blue over it.
    expectColor(f.at(32, 48), Color(0.5f, 0, 0.5f), "blended", 0.03f);
}

TEST_F(GLRenderTest, CamerasDrawIntoTexturesAndTheInterfaceDrawsOnTop) {
    // A camera films a green quad into a texture; the screen camera shows that texture.
    auto film = std::make_shared<RenderTexture>(16, 16);
    Camera& filming = makeCamera({100, 0, -5}, true);
    filming.setOrthographicSize(1);
    filming.setTargetTexture(film);
    filming.setBackgroundColor(Color(0, 0, 0));
    Material green("unlit/color");
    green.setColor(Color(0, 1, 0));
    quad({100.5f, 0, 0}, {1, 2}, green); // the left half of the film stays black

    Camera& screen = makeCamera({0, 0, -5}, true);
    screen.setOrthographicSize(1);
    screen.setBackgroundColor(Color(0.2f, 0.2f, 0.2f));
    Material shown("unlit/texture");
    shown.setMainTexture(film->texture());
    quad({0, 0, 0}, {2, 2}, shown);

    // The interface: a red square at the bottom-left corner of the screen, and a label
    // clipped to the left half of its box.
    UiMesh square;
    square.addQuad(Vec2{0, 0}, Vec2{8, 8}, Vec2{0, 0}, Vec2{1, 1}, Color(1, 0, 0));
    UiMesh label;
    label.addQuad(Vec2{40, 40}, Vec2{60, 50}, Vec2{0, 0}, Vec2{1, 1}, Color(0, 0, 1));
    UiDrawList list;
    list.append(square, Mat4::identity(), Color::white(), nullptr);
    Rect clip{40, 40, 10, 10};
    list.append(label, Mat4::identity(), Color::white(), &clip);
    Renderer::instance().submitUi(list);

    Frame f = frame();
    expectColor(f.at(8, 32), Color(0, 0, 0), "film, left half");
    expectColor(f.at(40, 32), Color(0, 1, 0), "film, right half");
    expectColor(f.at(3, 60), Color(1, 0, 0), "interface square, bottom-left");
    expectColor(f.at(45, 64 - 45), Color(0, 0, 1), "label inside the clip");
    expectColor(f.at(55, 64 - 45), Color(0, 1, 0), "label clipped away");
    EXPECT_EQ(film->readPixel(12, 8), Color(0, 1, 0, 1));
}

// Glyph pages keep one coverage byte a pixel; drawn, they must still be white carrying that
// alpha, tinted by the vertex colour, after a region update too.
TEST_F(GLRenderTest, CoverageTexturesDrawAsTintedAlpha) {
    Camera& camera = makeCamera({0, 0, -5}, true);
    camera.setBackgroundColor(Color(0, 0, 0));
    auto glyphs = Texture::fromAlpha(2, 1, std::vector<uint8_t>{255, 128});
    ASSERT_EQ(glyphs->format(), Texture::Format::Coverage);
    glyphs->setFilter(Texture::Filter::Point);
    UiMesh label;
    label.setTexture(glyphs);
    label.addQuad(Vec2{0, 0}, Vec2{64, 64}, Vec2{0, 0}, Vec2{1, 1}, Color(1, 0, 0));
    UiDrawList list;
    list.append(label, Mat4::identity(), Color::white(), nullptr);

    Renderer::instance().submitUi(list);
    Frame f = frame();
    expectColor(f.at(16, 32), Color(1, 0, 0), "full coverage");
    expectColor(f.at(48, 32), Color(0.5f, 0, 0), "half coverage");

    // A region update hands over RGBA; the texture keeps its alpha.
    ASSERT_TRUE(glyphs->updateRegion(1, 0, 1, 1, std::vector<uint8_t>{9, 9, 9, 0}));
    EXPECT_EQ(glyphs->pixel(1, 0), Color(1, 1, 1, 0));
    Renderer::instance().submitUi(list);
    f = frame();
    expectColor(f.at(16, 32), Color(1, 0, 0), "full coverage, after the update");
    expectColor(f.at(48, 32), Color(0, 0, 0), "no coverage, after the update");
}

} // namespace

namespace {

// Getting a coming scene's material ready draws nothing and is no frame: the screen keeps
// what was drawn last, and the redraw check still compares with that frame.
TEST_F(GLRenderTest, PreparingAMaterialLeavesTheScreenAndTheRedrawCheckAlone) {
    Camera& camera = makeCamera({0, 0, -5}, true);
    camera.setOrthographicSize(1);
    camera.setBackgroundColor(Color(0, 0, 1));
    Renderer& renderer = Renderer::instance();
    const Frame before = frame();
    const long long drawn = renderer.framesDrawn();

    auto texture = Texture::fromPixels(1, 1, {255, 0, 0, 255});
    Material material("unlit/transparent");
    material.setMainTexture(texture);
    renderer.prepare(material);

    EXPECT_EQ(renderer.framesDrawn(), drawn);
    EXPECT_FALSE(renderer.frameChanged());
    // The texture went up with the material, so a frame that shows it uploads nothing.
    EXPECT_NE(texture->gpu().handle, 0u);
    const std::vector<uint8_t> after = renderer.readScreenPixels(SIZE, SIZE);
    EXPECT_EQ(after, before.pixels);
}

} // namespace
