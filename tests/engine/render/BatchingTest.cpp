// What a frame costs: a board of tiles merges into a few draw calls, sorting decides the order,
// hidden things cost nothing, and an unchanged frame is recognised as such.
#include "RenderFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <cmath>

using namespace engine;
using rendertest::RenderTest;

namespace {

// Keeps the two materials the tiles' own copies are made from, and plain pointers to the tiles in
// row order, so tile 500 of a 28-wide board is column 24 of row 17. The pointers own nothing.
struct Board {
    Material face{"unlit/texture"};
    Material body{"unlit/depth"};
    std::vector<GameObject*> tiles;
};

// Tiles the way the level builds them: a face quad with its own material copy, a depth body
// child with its own copy, face sorting order one above the body's.
Board makeBoard(int columns, int rows) {
    Board b;
    // One 2 x 2 RGBA picture is 16 bytes. It is set before the loop so that each copy taken there
    // refers to the same texture; faces with different textures could not share a draw call.
    b.face.setMainTexture(Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200)));
    GameObject* plane = GameObject::create("backplane");
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            GameObject* tile = GameObject::create("tile", &plane->transform());
            // Steps of 0.2 match the tile size, so tiles touch without overlapping, and the offset
            // centres the board on its parent: with 28 columns x runs from -2.8 to 2.6.
            tile->transform().setLocalPosition(
                {x * 0.2f - columns * 0.1f, y * 0.2f - rows * 0.1f, 0});
            auto& face = tile->addComponent<MeshRenderer>();
            face.setMesh(Mesh::quad(0.2f, 0.2f));
            face.setMaterial(b.face);
            // With bodies at 10 and faces at 11, the sorted renderers fall into two runs, one for
            // each material, instead of alternating tile by tile.
            face.setSortingOrder(11);
            GameObject* depth = GameObject::create("depth_object", &tile->transform());
            auto& body = depth->addComponent<MeshRenderer>();
            body.setMesh(Mesh::box({0.2f, 0.2f, 0.5f}));
            body.setMaterial(b.body);
            body.setSortingOrder(10);
            b.tiles.push_back(tile);
        }
    return b;
}

// Each call makes a new object with a material of its own, so a caller can change one quad through
// material() without touching the others. The object holds the renderer, and callers may ignore
// the returned reference.
MeshRenderer& quadAt(Vec3 position, const char* shader = "unlit/texture") {
    GameObject* go = GameObject::create("quad");
    go->transform().setPosition(position);
    auto& r = go->addComponent<MeshRenderer>();
    r.setMesh(Mesh::quad());
    r.setMaterial(Material(shader));
    return r;
}

TEST_F(RenderTest, ABoardOfTilesCostsOneDrawCallPerMaterial) {
    makeCamera({0, 0, -20});
    Board board = makeBoard(28, 36); // 1,008 tiles, 2,016 renderers
    const auto& stats = draw();
    EXPECT_EQ(stats.visible, 2016);
    EXPECT_EQ(stats.device.drawCalls, 2);
    // A face is 2 triangles and a box 12, so the board comes to 2,016 + 12,096 = 14,112. Merging
    // lowers the number of calls, not the triangles.
    EXPECT_EQ(stats.device.triangles, 1008 * 2 + 1008 * 12);

    // One tile fading on its own breaks only itself out of its batch.
    auto* faded = board.tiles[500]->getComponent<MeshRenderer>();
    // Changes this renderer's copy only. The three calls are the bodies, the other 1,007 faces and
    // the faded one; the faces around it are not split into two batches.
    faded->material().setColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(draw().device.drawCalls, 3);
    // Copies that end up equal merge again.
    faded->material().setColor(Color::white());
    EXPECT_EQ(draw().device.drawCalls, 2);
}

// Each key is set against the next. The solid quad has the highest sorting order yet comes first
// by its queue, and nearHigh at z 3 comes after nearLow at z 1 because its order is 2. Only the
// two quads of order 0 are left to distance, the far one first.
TEST_F(RenderTest, QueueThenSortingOrderThenDistanceDecideTheOrder) {
    makeCamera();
    auto transparent = [](float z, int order) {
        MeshRenderer& r = quadAt({0, 0, z}, "unlit/transparent");
        r.material().setColor(Color(1, 1, 1, 0.5f + z * 0.01f)); // distinct, never merged
        r.setSortingOrder(order);
        return &r;
    };
    MeshRenderer* nearLow = transparent(1, 0);
    MeshRenderer* farLow = transparent(5, 0);
    MeshRenderer* nearHigh = transparent(3, 2);
    MeshRenderer& solid = quadAt({0, 0, 8});
    solid.setSortingOrder(5); // the opaque queue comes first whatever its order

    // Recording has to be on before the draw. The recorded entries are then matched by the address
    // of each renderer's own material, which tells the quads apart.
    nullDevice().setRecording(true);
    draw();
    const auto& drawn = nullDevice().recorded();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].material, &solid.material());
    EXPECT_EQ(drawn[1].material, &farLow->material());
    EXPECT_EQ(drawn[2].material, &nearLow->material());
    EXPECT_EQ(drawn[3].material, &nearHigh->material());
    nullDevice().setRecording(false);

    // Broken positions (a bad value from content) must not upset the sort.
    for (int i = 0; i < 64; ++i)
        transparent(i % 2 ? std::nanf("") : float(i % 7), 0);
    // A NaN distance compares false both ways, which breaks the consistent ordering a sort relies
    // on. Only a lower bound is checked, since the added quads repeat the depths 0 to 6, and with
    // them their colours, and so may merge.
    EXPECT_GE(draw().device.drawCalls, 4);
}

// Seven quads, one of them plainly in view. The three outside the view count as culled, while
// those masked by layer, inactive or disabled appear in neither count.
TEST_F(RenderTest, HiddenRenderersCostNothing) {
    Camera& camera = makeCamera();
    quadAt({0, 0, 0});
    quadAt({0, 0, -20});  // behind the camera
    quadAt({500, 0, 0});  // far off to the side
    quadAt({0, 0, 2000}); // past the far plane
    quadAt({0, 0, 1}).gameObject().setLayer(3);
    quadAt({0, 0, 2}).gameObject().setActive(false);
    quadAt({0, 0, 3}).setEnabled(false);

    // Clears bit 3, the layer given to one quad above. Restoring the full mask brings that quad
    // back, hence 2 visible at the end.
    camera.setCullingMask(~(1u << 3));
    auto stats = draw();
    EXPECT_EQ(stats.visible, 1);
    EXPECT_EQ(stats.culled, 3);
    EXPECT_EQ(stats.device.drawCalls, 1);
    camera.setCullingMask(0xffffffffu);
    EXPECT_EQ(draw().visible, 2);
}

// frameChanged compares the present state with the last frame drawn, and only drawing moves that
// baseline. Before the first draw there is nothing to match, so it answers true.
TEST_F(RenderTest, AnUnchangedFrameIsNotDrawnAgain) {
    Renderer& renderer = Renderer::instance();
    makeCamera();
    MeshRenderer& quad = quadAt({0, 0, 0});
    auto texture = Texture::fromPixels(1, 1, {10, 20, 30, 255});
    quad.material().setMainTexture(texture);
    EXPECT_TRUE(renderer.frameChanged());
    draw();
    EXPECT_FALSE(renderer.frameChanged());
    EXPECT_FALSE(renderer.frameChanged()) << "asking twice changes nothing";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up, each applied on top of those before it. Hiding the quad therefore comes
    // after every change made to the quad or its texture, as these could not show once it is
    // disabled.
    const Change changes[] = {
        {"moved",
         [&] {
             quad.transform().setPosition({0.5f, 0, 0});
         }},
        {"material colour", [&] { quad.material().setColor(Color(1, 0, 0)); }},
        {"texture pixels",
         [&] {
             // The material still refers to the same texture object; only its contents differ, and
             // that alone must count as a change.
             texture->setPixels(std::vector<uint8_t>{1, 2, 3, 4});
         }},
        {"sorting order", [&] { quad.setSortingOrder(4); }},
        {"camera background", [&] { Camera::main()->setBackgroundColor(Color(0, 0, 1)); }},
        {"hidden", [&] { quad.setEnabled(false); }},
        {"screen size", [&] { Screen::setSize(600, 960); }},
        {"asked for", [&] { renderer.invalidate(); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(renderer.frameChanged()) << c.what;
        // Makes the changed state the new baseline. Without it the next entry would pass on the
        // strength of this one.
        draw();
        EXPECT_FALSE(renderer.frameChanged()) << c.what;
    }
}

// One quad from the camera plus two interface batches make three calls. The panel and the label
// cannot share a batch, as only the label has the glyph texture and a clip.
TEST_F(RenderTest, InterfaceListsDrawAfterTheCamerasOneCallPerBatch) {
    makeCamera();
    quadAt({0, 0, 0});
    auto glyphs = Texture::fromAlpha(2, 2, std::vector<uint8_t>{0, 255, 255, 0});
    UiMesh panel;
    panel.addQuad(Vec2{10, 10}, Vec2{100, 50}, Vec2{0, 0}, Vec2{1, 1}, Color::white());
    UiMesh label;
    label.setTexture(glyphs);
    label.addQuad(Vec2{20, 20}, Vec2{40, 30}, Vec2{0, 0}, Vec2{1, 1}, Color::black());
    UiDrawList list;
    Rect clip{0, 0, 60, 60};
    list.append(panel, Mat4::identity(), Color::white(), nullptr);
    list.append(label, Mat4::identity(), Color::white(), &clip);

    nullDevice().setRecording(true);
    Renderer::instance().submitUi(list);
    auto stats = draw();
    EXPECT_EQ(stats.uiBatches, 2);
    EXPECT_EQ(stats.device.drawCalls, 3);
    EXPECT_EQ(stats.device.passes, 2); // the camera, then the interface
    ASSERT_EQ(nullDevice().recorded().size(), 3u);
    EXPECT_EQ(nullDevice().recorded()[2].material->shaderName(), "ui");

    // A handed-over list belongs to one frame; a provider's lists live as long as it says.
    EXPECT_EQ(draw().uiBatches, 0);
    // Kept so that it can be put back below. The replacement hands out a pointer to the local
    // list, and must not stay installed once that list is gone.
    Renderer::UiProvider toolkit = Renderer::instance().uiProvider();
    Renderer::instance().setUiProvider(
        [&](std::vector<const UiDrawList*>& out) { out.push_back(&list); });
    EXPECT_EQ(draw().uiBatches, 2);
    EXPECT_EQ(draw().uiBatches, 2);
    Renderer::instance().setUiProvider(toolkit);
    nullDevice().setRecording(false);
}

// Fifty sprites with reds from 0 to 0.98 and alternating flips still make one call. A tint set on
// the sprite renderer does not split a batch, whereas a colour set on a tile's material does in
// the board test.
TEST_F(RenderTest, SpritesOfOneTextureMergeWhateverTheirTint) {
    makeCamera();
    auto sprite = Sprite::create(Texture::fromPixels(4, 4, std::vector<uint8_t>(64, 255)), 4);
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::create("sprite");
        go->transform().setPosition({i * 0.05f - 1.0f, 0, 1});
        auto& r = go->addComponent<SpriteRenderer>();
        r.setSprite(sprite);
        r.setColor(Color(i / 50.0f, 1, 1, 1));
        r.setFlipX(i % 2 == 0);
    }
    EXPECT_EQ(draw().device.drawCalls, 1);
}

} // namespace
