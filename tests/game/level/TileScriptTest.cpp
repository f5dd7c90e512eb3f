// Tiles: the face's piece of the picture, the depth body behind it, per-tile materials, drawing
// order, and how a tile rests on and flies between cells.
#include "game/level/TileScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Tessellation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace {

using engine::Vec2;
using engine::Vec3;

class TileScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::shutdown();
        engine::Engine::initialize();
        mBackPlane = engine::GameObject::create("backplane");
        // Off the origin, so a tile placed in world instead of board-plane coordinates shows.
        mBackPlane->transform().setLocalPosition({3, -1, 5});
    }
    void TearDown() override {
        engine::Engine::shutdown();
        mBoards.clear();
    }

    // Cells 1 wide and 2 high, so a hop along the wrong axis uses the wrong cell size.
    Tessellation& makeBoard(int width, int height, engine::Rect source = {0, 0, 1, 1}) {
        auto w = static_cast<float>(width), h = static_cast<float>(height) * 2.0f;
        mBoards.push_back(
            std::make_unique<Tessellation>(Vec2{1, 2}, Vec2{w, h}, w / h, width, height, source));
        return *mBoards.back();
    }
    TileScript& makeTile(Tessellation& board, IntVec2 cell) {
        engine::Material face("unlit/texture"), depth("unlit/texture");
        TileScript* tile = TileScript::create(board, cell, &face, &depth, &mBackPlane->transform());
        board.Tiles().push_back(tile);
        return *tile;
    }
    static void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    static void expectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    engine::GameObject* mBackPlane = nullptr;
    std::vector<std::unique_ptr<Tessellation>> mBoards;
};

struct UvCase {
    engine::Rect source;
    int width, height;
    IntVec2 cell;
    float uLeft, uRight, vTop, vBottom;
};

} // namespace

TEST_F(TileScriptTest, FaceShowsItsSolvedCellsPieceOfTheBoardsShareOfThePicture) {
    const UvCase cases[] = {
        // The top-left quarter of a boss picture, 3 x 4: the first cell.
        {{0, 0, 0.5f, 0.5f}, 3, 4, {0, 0}, 0.0f, 1.0f / 6.0f, 1.0f, 0.875f},
        // The bottom-right quarter: its last cell reaches the texture's corner.
        {{0.5f, 0.5f, 0.5f, 0.5f}, 3, 4, {2, 3}, 5.0f / 6.0f, 1.0f, 0.125f, 0.0f},
        // A centred crop of a wide picture, full height.
        {{0.25f, 0, 0.5f, 1}, 2, 4, {1, 1}, 0.5f, 0.75f, 0.75f, 0.5f},
    };
    for (const UvCase& c : cases) {
        Tessellation& board = makeBoard(c.width, c.height, c.source);
        TileScript& tile = makeTile(board, c.cell);
        ASSERT_NE(tile.Renderer(), nullptr);
        const engine::Mesh& mesh = *tile.Renderer()->mesh();
        ASSERT_EQ(mesh.uvs().size(), 4u);
        // Top-left, top-right, bottom-right, bottom-left; the face reaches a little past its
        // cell into the neighbours' piece of the picture, continuing it.
        const float pu = (c.uRight - c.uLeft) * TileScript::FACE_OVERLAP * 0.5f;
        const float pv = (c.vTop - c.vBottom) * TileScript::FACE_OVERLAP * 0.5f;
        const Vec2 expected[] = {{c.uLeft - pu, c.vTop + pv},
                                 {c.uRight + pu, c.vTop + pv},
                                 {c.uRight + pu, c.vBottom - pv},
                                 {c.uLeft - pu, c.vBottom - pv}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mesh.uvs()[static_cast<size_t>(i)].x, expected[i].x, 1e-6f) << i;
            EXPECT_NEAR(mesh.uvs()[static_cast<size_t>(i)].y, expected[i].y, 1e-6f) << i;
        }
    }

    // The quad is one cell and the overlap, centred on the tile, its corners in the same order
    // as the uvs; two neighbours overlap, so no gap can open between them.
    const engine::Mesh& mesh = *makeTile(makeBoard(3, 4), {0, 0}).Renderer()->mesh();
    const float k = 1.0f + TileScript::FACE_OVERLAP;
    const Vec3 corners[] = {{-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}, {-0.5f, -1, 0}};
    ASSERT_EQ(mesh.vertices().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.vertices()[i].x, corners[i].x * k, 1e-6f) << i;
        EXPECT_NEAR(mesh.vertices()[i].y, corners[i].y * k, 1e-6f) << i;
    }
    EXPECT_EQ(mesh.checkedIndices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(TileScriptTest, DepthBodyIsABoxBehindTheFaceOpenOnlyWhereTheFaceIs) {
    TileScript& tile = makeTile(makeBoard(3, 4), {1, 2});
    engine::MeshRenderer* depth = tile.DepthRenderer();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->gameObject().name(), "depth_object");
    EXPECT_EQ(depth->transform().parent(), &tile.transform());
    EXPECT_EQ(depth->transform().localPosition(), Vec3::zero());

    const engine::Mesh& mesh = *depth->mesh();
    ASSERT_EQ(mesh.vertexCount(), 8);
    ASSERT_EQ(mesh.checkedIndices().size(), 30u);
    for (int i = 0; i < 8; ++i) {
        const Vec3 v = mesh.vertices()[static_cast<size_t>(i)];
        EXPECT_EQ(std::fabs(v.x), 0.5f);
        EXPECT_EQ(std::fabs(v.y), 1.0f);
        // u runs from the face to the back, so the body can be shaded along it.
        EXPECT_EQ(mesh.uvs()[static_cast<size_t>(i)], (Vec2{v.z == 0.0f ? 0.0f : 1.0f, 0.0f}));
        EXPECT_TRUE(v.z == 0.0f || v.z == 0.5f);
    }

    // Every edge is shared by two triangles except the four of the front rim: a closed box
    // whose only opening is covered by the face.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    const auto& idx = mesh.checkedIndices();
    for (size_t t = 0; t < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = idx[t + static_cast<size_t>(k)], b = idx[t + (k + 1) % 3];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    std::vector<std::pair<uint32_t, uint32_t>> open;
    for (const auto& [edge, count] : edges) {
        EXPECT_LE(count, 2);
        if (count == 1)
            open.push_back(edge);
    }
    for (const auto& [a, b] : open) {
        EXPECT_EQ(mesh.vertices()[a].z, 0.0f);
        EXPECT_EQ(mesh.vertices()[b].z, 0.0f);
    }
    EXPECT_EQ(open.size(), 4u);
}

TEST_F(TileScriptTest, TilesStartHiddenOnTheirCellAndDrawTheirFaceOverTheirBody) {
    Tessellation& board = makeBoard(3, 4);
    TileScript& tile = makeTile(board, {2, 0});
    EXPECT_EQ(tile.gameObject().name(), "tile:2-0");
    EXPECT_EQ(tile.transform().parent(), &mBackPlane->transform());
    EXPECT_EQ(tile.transform().localPosition(), board.getTargetPosition(2, 0));
    EXPECT_FALSE(tile.Renderer()->enabled());
    EXPECT_FALSE(tile.DepthRenderer()->enabled());

    tile.show(true);
    EXPECT_TRUE(tile.Renderer()->enabled());
    EXPECT_TRUE(tile.DepthRenderer()->enabled());
    tile.setSortingOrder(10);
    EXPECT_EQ(tile.Renderer()->sortingOrder(), 11);
    EXPECT_EQ(tile.DepthRenderer()->sortingOrder(), 10);
    tile.show(false);
    EXPECT_FALSE(tile.Renderer()->enabled());
    EXPECT_FALSE(tile.DepthRenderer()->enabled());
}

TEST_F(TileScriptTest, EachTileFadesItsOwnMaterialAndTheFadeReachesItsRenderer) {
    Tessellation& board = makeBoard(3, 4);
    TileScript& a = makeTile(board, {0, 0});
    TileScript& b = makeTile(board, {1, 0});
    ASSERT_NE(a.Material(), nullptr);
    a.Material()->setColor(engine::Color::white().withAlpha(0.25f));
    EXPECT_EQ(a.Renderer()->material().color().a, 0.25f);
    EXPECT_EQ(b.Material()->color().a, 1.0f);
    a.DepthMaterial()->setColor(engine::Color::black());
    EXPECT_EQ(a.DepthRenderer()->material().color(), engine::Color::black());
    EXPECT_EQ(b.DepthRenderer()->material().color(), engine::Color::white());

    // Without materials there is nothing to draw, and nothing breaks.
    auto* bare = engine::GameObject::create("bare", &mBackPlane->transform());
    auto& tile = bare->addComponent<TileScript>();
    tile.setTessellation(&board);
    tile.createMesh(false);
    EXPECT_EQ(tile.Renderer(), nullptr);
    EXPECT_EQ(tile.DepthRenderer(), nullptr);
    tile.show(true);
    tile.setSortingOrder(3);
}

TEST_F(TileScriptTest, AHopRisesHalfACellOutAndLandsExactlyOnItsTargetCell) {
    struct HopCase {
        IntVec2 from, to;
    };
    // Right and left along rows (cell width 1), down and up along columns (cell height 2).
    for (const HopCase& c : {HopCase{{0, 1}, {1, 1}}, HopCase{{2, 1}, {1, 1}},
                             HopCase{{1, 0}, {1, 1}}, HopCase{{1, 3}, {1, 2}}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        Tessellation& board = makeBoard(3, 4);
        TileScript& tile = makeTile(board, c.from);
        const Vec3 from = board.getTargetPosition(c.from.x, c.from.y);
        const Vec3 to = board.getTargetPosition(c.to.x, c.to.y);
        const bool alongX = c.from.x != c.to.x;
        const float step = alongX ? to.x - from.x : to.y - from.y; // one cell, signed
        auto at = [&](float mainOffsetFromStart, float z) {
            Vec3 p = from;
            (alongX ? p.x : p.y) += mainOffsetFromStart;
            p.z = z;
            return p;
        };

        tile.setCurrentPosition(c.to);
        tile.flyHome(true);
        EXPECT_EQ(tile.Flying(), TileScript::FlyMode::Sin);
        const float dt = 1.0f / 32.0f; // a quarter of the flight per frame
        const float b25 = (1.0f - std::cos(engine::PI / 4.0f)) / 2.0f;
        const float sinkQuarter = 0.5f * std::sin(engine::PI / 4.0f);

        frames(1, dt);
        expectNear(tile.transform().localPosition(), at(step * b25, sinkQuarter));
        frames(1, dt);
        expectNear(tile.transform().localPosition(), at(step * 0.5f, 0.5f));
        // The second half mirrors the first: as far short of the target as the first was past
        // the start.
        frames(1, dt);
        expectNear(tile.transform().localPosition(), at(step * (1.0f - b25), sinkQuarter));
        frames(1, dt);
        expectNear(tile.transform().localPosition(), at(step, 0.0f));
        frames(1, dt);
        EXPECT_EQ(tile.Flying(), TileScript::FlyMode::None);
        EXPECT_EQ(tile.FlyProgress(), 0.0f);
        EXPECT_EQ(tile.transform().localPosition(), to);
    }
}

TEST_F(TileScriptTest, AStraightFlightGoesFromWhereTheTileIsDrawnAndEndsOnItsCell) {
    Tessellation& board = makeBoard(3, 4);
    TileScript& tile = makeTile(board, {0, 0});
    const Vec3 dropped{0.3f, 0.4f, -0.25f};
    tile.transform().setLocalPosition(dropped);
    tile.setCurrentPosition({2, 3});
    tile.flyHome(false);
    EXPECT_EQ(tile.FlyFrom(), dropped);
    EXPECT_EQ(tile.FlyTo(), board.getTargetPosition(2, 3));

    frames(1, 1.0f / 16.0f);
    expectNear(tile.transform().localPosition(), (dropped + board.getTargetPosition(2, 3)) * 0.5f);
    // Cut short by a new flight: it starts from mid-air, not from the drop point.
    const Vec3 midAir = tile.transform().localPosition();
    tile.flyTo(0, 0, false);
    EXPECT_EQ(tile.FlyFrom(), midAir);
    EXPECT_EQ(tile.FlyProgress(), 0.0f);
    frames(3, 1.0f / 16.0f);
    EXPECT_EQ(tile.Flying(), TileScript::FlyMode::None);
    // A flight always ends with the tile resting on its current cell.
    EXPECT_EQ(tile.transform().localPosition(), board.getTargetPosition(2, 3));
}

TEST_F(TileScriptTest, FinishFlightLandsAFlyingTileButLeavesARestingOneAlone) {
    Tessellation& board = makeBoard(3, 4);
    TileScript& tile = makeTile(board, {1, 1});
    // Where the level's fly-in puts a resting tile while it grows onto the easel.
    const Vec3 inTheAir{4, 9, -2};
    tile.transform().setLocalPosition(inTheAir);
    tile.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    tile.finishFlight();
    EXPECT_EQ(tile.transform().localPosition(), inTheAir);
    EXPECT_EQ(tile.transform().localScale(), (Vec3{0.3f, 0.3f, 0.3f}));
    frames(2, 0.1f);
    EXPECT_EQ(tile.transform().localPosition(), inTheAir);

    tile.flyTo({0, 0, 0}, true);
    tile.finishFlight();
    EXPECT_EQ(tile.Flying(), TileScript::FlyMode::None);
    EXPECT_EQ(tile.transform().localPosition(), board.getTargetPosition(1, 1));
    EXPECT_EQ(tile.transform().localScale(), Vec3::one());
}
