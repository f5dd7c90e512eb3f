// Board geometry, hit testing, the size table, shuffles, secret bonus seams, progress and the
// tiles' placement through the board.
#include "BoardFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace {

// The first three members are constructor input and the rest is the expected result. leftTop is
// the centre of the first cell, not the picture's corner.
struct GeometryCase {
    engine::Vec2 bounds;
    float aspect;
    int width, height;
    engine::Vec2 pictureBounds, cellSize, leftTop, center;
};

} // namespace

// In the second case bounds of 6x4 around (1, 2) start at x = -2. Aspect 1 makes the picture 4x4
// with cells 2 wide, so the first cell's centre is at x = -1 and the picture's centre at x = 0,
// not at the offset.
TEST_F(BoardFixture, GeometryFitsThePictureInsideTheBoundsFromTheirLeftTop) {
    const GeometryCase cases[] = {
        // Bounds of the picture's aspect: picture and bounds coincide, centred on the offset.
        {{3, 4}, 0.75f, 3, 4, {3, 4}, {1, 1}, {0, 3.5f}, {1, 2}},
        // Wider bounds: fitted by height, the grid still starts at the bounds' left edge.
        {{6, 4}, 1.0f, 2, 4, {4, 4}, {2, 1}, {-1, 3.5f}, {0, 2}},
        // Taller bounds: fitted by width, starting at the top edge.
        {{2, 8}, 0.5f, 2, 2, {2, 4}, {1, 2}, {0.5f, 5}, {1, 4}},
    };
    for (const auto& c : cases) {
        Tessellation board(OFFSET, c.bounds, c.aspect, c.width, c.height, {0.5f, 0, 0.5f, 1});
        SCOPED_TRACE(testing::Message() << c.bounds.x << "x" << c.bounds.y);
        EXPECT_EQ(board.PictureBounds(), c.pictureBounds);
        EXPECT_EQ(board.CellSize(), c.cellSize);
        EXPECT_EQ(board.LeftTop(), c.leftTop);
        EXPECT_EQ(board.Center(), c.center);
        // Columns grow to the right and rows downward, so y falls as the row number rises.
        EXPECT_EQ(board.getTargetPosition(1, 1),
                  (engine::Vec3{c.leftTop.x + c.cellSize.x, c.leftTop.y - c.cellSize.y, 0}));
        // A new board has no bonuses until initSecretBonuses is called.
        EXPECT_TRUE(board.SecretBonuses().empty());
    }
}

// The cell is the distance from the left or top edge divided by the cell size, with its fraction
// cut off. At x = -1 that is -0.5, which becomes column 0, while x = -2 gives -1.5, which becomes
// -1 and is refused. The grid therefore accepts points up to nearly one cell beyond its left and
// top edges, but none on its right or bottom edge.
TEST_F(BoardFixture, HitCellTruncatesTowardZeroAndRefusesPointsOffTheGrid) {
    Tessellation& board = makeBoard(3, 4); // x from -0.5 to 2.5, y from 4 down to 0
    struct Case {
        float x, y;
        std::optional<IntVec2> cell;
    };
    // Converting NaN or a float beyond int's range to int is undefined in C++, so such points have
    // to be refused as floats.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 3.5f, IntVec2{0, 0}},   // centre of the first cell
        {2.49f, 0.01f, IntVec2{2, 3}}, // just inside the last cell
        {-1.0f, 3.5f, IntVec2{0, 0}},  // half a cell left of the grid
        {-2.0f, 3.5f, std::nullopt},   // one and a half cells left
        {2.5f, 3.5f, std::nullopt},    // exactly on the right edge
        {0.0f, 4.5f, IntVec2{0, 0}},   // half a cell above
        {0.0f, 5.5f, std::nullopt},    // one and a half cells above
        {0.0f, 0.0f, std::nullopt},    // exactly on the bottom edge
        {nan, 3.5f, std::nullopt},     {0.0f, 1e30f, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(board.hitCell({c.x, c.y}), c.cell);
    }
}

TEST_F(BoardFixture, GetTileAnswersTheTileStandingInTheCellAndNoneOffTheGrid) {
    Tessellation& board = makeBoard(3, 4);
    board.swapCol(0, 2);
    // Lookup goes by where a tile stands now: after the swap, column 0 holds the tile that belongs
    // in column 2.
    EXPECT_EQ(board.getTile(0, 1)->RightPosition(), (IntVec2{2, 1}));
    EXPECT_EQ(board.getTile(-1, 0), nullptr);
    EXPECT_EQ(board.getTile(0, -1), nullptr);
    EXPECT_EQ(board.getTile(3, 0), nullptr);
    EXPECT_EQ(board.getTile(0, 4), nullptr);
}

// The cases sit on both sides of each step: the index changes at levels 3, 8, 15, 23 and 37. A
// boss at 15 gets 3 instead of 4 and one at 36 gets 4 instead of 5, while bosses at 14 and 37 get
// the normal index.
TEST_F(BoardFixture, BoundsIndexFollowsTheLevelWithBossesAStepSmallerFrom15To36) {
    struct Case {
        int level;
        bool boss;
        int index;
    };
    const Case cases[] = {
        {0, false, 1},  {2, true, 1},  {3, false, 2},  {7, true, 2},  {8, false, 3},  {14, true, 3},
        {15, false, 4}, {15, true, 3}, {22, false, 4}, {22, true, 3}, {23, false, 5}, {23, true, 4},
        {36, false, 5}, {36, true, 4}, {37, false, 6}, {37, true, 6}, {500, false, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(Tessellation::boundsIndexByLevel(c.level, c.boss), c.index)
            << "level " << c.level << (c.boss ? " boss" : "");
    EXPECT_EQ(Tessellation::boundsByLevel(37, false), (IntVec2{10, 18}));

    // Hard mode counts only when it is both available and switched on.
    Game::Hardmode = true;
    EXPECT_EQ(Tessellation::boundsIndexByLevel(0, false), 1);
    Game::HardmodeAvailable = true;
    EXPECT_EQ(Tessellation::boundsIndexByLevel(0, false), 7);
    // Hard mode overrides the boss step too: a boss at level 20 would otherwise get a smaller
    // board.
    EXPECT_EQ(Tessellation::boundsByLevel(20, true), (IntVec2{12, 21}));
    Game::Hardmode = false;
    EXPECT_EQ(Tessellation::boundsIndexByLevel(0, false), 1);
}

TEST_F(BoardFixture, ForcedSizeIndexIsClampedIntoTheTableWithALogLine) {
    engine::LogCapture log;
    EXPECT_EQ(Tessellation::clampBoundsIndex(0), 0);
    EXPECT_EQ(Tessellation::clampBoundsIndex(7), 7);
    EXPECT_TRUE(log.text().empty());
    EXPECT_EQ(Tessellation::clampBoundsIndex(-5), 0);
    EXPECT_EQ(Tessellation::clampBoundsIndex(8), 7);
    // boundsAt clamps as well, so 99 reads entry 7 and writes the third log line counted below.
    EXPECT_EQ(Tessellation::boundsAt(99), (IntVec2{12, 21}));
    EXPECT_EQ(log.count("board size index"), 3);
}

// No seed is set, because this layout does not depend on the random generator. Swapping lines in
// pairs leaves no seam joined: columns 1 0 2 and rows 1 0 3 2.
TEST_F(BoardFixture, SecondLevelOnItsThreeByFourBoardGetsTheFixedLayout) {
    Tessellation& board = makeBoard(3, 4);
    board.shuffle(1);
    EXPECT_EQ(columnOrder(board), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(rowOrder(board), (std::vector<int>{1, 0, 3, 2}));
    expectRowTimesColumn(board);
}

TEST_F(BoardFixture, FixedLayoutIsUsedOnlyOnThatBoardOtherwiseTheShuffleIsRandom) {
    struct Case {
        const char* name;
        int width, height, level, customBounds;
        bool hardmode;
    };
    // Each case breaks one condition of the fixed layout: the board's size, no forced size (-1),
    // hard mode off, or level 1.
    const Case cases[] = {
        {"other size at level 1", 4, 7, 1, -1, false},
        {"smallest size at level 1", 2, 3, 1, -1, false},
        {"forced size", 3, 4, 1, 1, false},
        {"hard mode", 3, 4, 1, -1, true},
        {"other level", 3, 4, 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are assigned in every case, so none inherits them from the case before.
        Game::CustomBounds = c.customBounds;
        Game::Hardmode = c.hardmode;
        // A random shuffle may hit the fixed layout by chance, as a 3x4 board has only 3 * 11 = 33
        // arrangements without a joined seam. The test therefore fails only if all 20 seeds give
        // it.
        bool allFixed = true;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::shared().setSeed(seed);
            Tessellation& board = makeBoard(c.width, c.height);
            board.shuffle(c.level);
            expectRowTimesColumn(board);
            // The fixed layout leaves rows 4.. of a taller board in order; a random one never.
            ASSERT_EQ(board.calcProgress(), 0.0f);
            allFixed = allFixed && columnOrder(board) == std::vector<int>{1, 0, 2} &&
                       rowOrder(board) == std::vector<int>{1, 0, 3, 2};
        }
        EXPECT_FALSE(allFixed);
    }
}

// With two columns, 0 1 is the solved order, so 1 0 is the only one that leaves the seam open.
TEST_F(BoardFixture, RandomShuffleOfTwoColumnsAlwaysSwapsThem) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::shared().setSeed(seed);
        Tessellation& board = makeBoard(2, 3);
        board.randomShuffle();
        EXPECT_EQ(columnOrder(board), (std::vector<int>{1, 0})) << "seed " << seed;
    }
}

TEST_F(BoardFixture, RandomShuffleOfEverySizeLeavesNoNeighboursJoined) {
    for (IntVec2 size : Tessellation::BoundsArray)
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " seed " << seed);
            engine::Random::shared().setSeed(seed);
            Tessellation& board = makeBoard(size.x, size.y);
            // A new board starts solved, so the zero progress below is the shuffle's doing.
            ASSERT_EQ(board.calcProgress(), 1.0f);
            ASSERT_TRUE(board.isComplete());
            board.randomShuffle();
            expectRowTimesColumn(board);
            EXPECT_EQ(board.calcProgress(), 0.0f);
            EXPECT_FALSE(board.isComplete(true));
            EXPECT_FALSE(board.isComplete(false));
        }
}

// A 3x4 board has 2 column seams and 3 row seams, 5 in all. A seam is joined only when line k is
// directly followed by k + 1, so 1 0 does not count. isComplete(true) looks at the columns,
// isComplete(false) at the rows, and without an argument both must be whole.
TEST_F(BoardFixture, ProgressAndCompletionCountSeamsAlongRowAndColumnZero) {
    Tessellation& board = makeBoard(3, 4);
    board.swapCol(0, 1); // columns 1 0 2: no column seam joined, all three row seams
    EXPECT_FLOAT_EQ(board.calcProgress(), 3.0f / 5.0f);
    EXPECT_TRUE(board.isComplete(false));
    EXPECT_FALSE(board.isComplete(true));
    EXPECT_FALSE(board.isComplete());
    board.swapRow(3, 0); // rows 3 1 2 0: only 1-2 joined
    EXPECT_FLOAT_EQ(board.calcProgress(), 1.0f / 5.0f);
    board.swapRow(0, 3);
    board.swapCol(1, 0);
    EXPECT_TRUE(board.isComplete());
}

// Whole lines move, so each tile's place must still follow from one column order and one row order
// after any mix of operations.
TEST_F(BoardFixture, BoardStaysRowsTimesColumnsThroughSwapsAndMoves) {
    Tessellation& board = makeBoard(6, 11);
    board.randomShuffle();
    engine::Random rng(99);
    for (int step = 0; step < 300; ++step) {
        bool horizontal = rng.below(2) == 0;
        int count = horizontal ? board.Width() : board.Height();
        switch (rng.below(3)) {
        case 0:
            // Both indices may be equal, so swapping a line with itself is covered too.
            horizontal ? board.swapCol(rng.below(count), rng.below(count))
                       : board.swapRow(rng.below(count), rng.below(count));
            break;
        default: {
            // A block leaves at least one line outside it, and both its start and its destination
            // keep it on the board: a block of 4 among 6 columns starts at 2 at the latest.
            int length = rng.range(1, count - 1);
            int first = rng.range(0, count - length);
            moveLines(board, horizontal, first, length, rng.range(0, count - length));
        }
        }
        // A fatal failure inside a helper function only leaves that helper. The macro ends the
        // test at the first bad step instead.
        ASSERT_NO_FATAL_FAILURE(expectRowTimesColumn(board)) << "step " << step;
    }
}

// The count is a third of the seams less a random 0 to 2, held between 3 and 7. For 12x21, 31 / 3
// = 10 gives 8 to 10, which the cap always turns into 7.
TEST_F(BoardFixture, SecretBonusCountDependsOnTheSeamsAndStartsAtLevelFive) {
    struct Case {
        int width, height, level, least, most;
    };
    const Case cases[] = {
        {3, 4, 5, 3, 3},    // 5 seams / 3 = 1, raised to 3
        {2, 3, 9, 3, 3},    // all three seams
        {6, 11, 5, 3, 5},   // 15 / 3 minus 0..2
        {12, 21, 40, 7, 7}, // 31 / 3 minus 0..2, capped at 7
        {3, 4, 4, 0, 0},    {12, 21, 0, 0, 0},
    };
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << " level " << c.level << " seed " << seed);
            engine::Random::shared().setSeed(seed);
            engine::LogCapture log;
            Tessellation& board = makeBoard(c.width, c.height);
            board.initSecretBonuses(c.level);
            int n = static_cast<int>(board.SecretBonuses().size());
            EXPECT_GE(n, c.least);
            EXPECT_LE(n, c.most);
            // Position and direction together identify a seam, since column seam 0 and row seam 0
            // are different ones. A bonus drawn twice would make the set smaller than the list.
            std::set<std::pair<int, bool>> distinct;
            for (const auto& bonus : board.SecretBonuses()) {
                distinct.insert({bonus.Position, bonus.Horizontal});
                EXPECT_GE(bonus.Position, 0);
                // Seam k lies between lines k and k + 1, so 12 columns have seams 0 to 10.
                EXPECT_LT(bonus.Position, (bonus.Horizontal ? c.width : c.height) - 1);
            }
            EXPECT_EQ(static_cast<int>(distinct.size()), n);
            // Below level 5 not even a count of zero is logged.
            EXPECT_EQ(log.contains("secret bonus count = " + std::to_string(n)), c.level >= 5);
        }
}

TEST_F(BoardFixture, SecretBonusIsFoundOnceByPositionAndDirection) {
    // The board has three seams and the minimum is three bonuses, so the outcome is certain
    // without a seed.
    Tessellation& board = makeBoard(2, 3); // every seam is a bonus: columns 0, rows 0 and 1
    board.initSecretBonuses(5);
    EXPECT_TRUE(board.hasSecretBonus(0, true));
    EXPECT_TRUE(board.hasSecretBonus(1, false));
    // Two columns have only seam 0. The row bonus at position 1 must not answer for a column seam.
    EXPECT_FALSE(board.hasSecretBonus(1, true));
    board.removeSecretBonus(0, false);
    EXPECT_FALSE(board.hasSecretBonus(0, false));
    EXPECT_TRUE(board.hasSecretBonus(0, true));
    // Removing a bonus that is already gone changes nothing, so two of the three remain.
    board.removeSecretBonus(0, false);
    EXPECT_EQ(board.SecretBonuses().size(), 2u);
}

TEST_F(BoardFixture, TilesArePlacedOnTheirCurrentCellsAndFlightsCanBeCutShort) {
    Tessellation& board = makeBoard(2, 3);
    board.swapCol(0, 1);
    board.updatePositions();
    for (const auto& ref : board.Tiles()) {
        IntVec2 c = ref->CurrentPosition();
        EXPECT_EQ(ref->transform().localPosition(), board.getTargetPosition(c.x, c.y));
    }
    EXPECT_FALSE(board.hasFlying());

    TileScript& tile = *board.Tiles()[0];
    // The flight heads for a point away from the tile's cell, to show that cutting it short lands
    // the tile on its current cell and not on the flight's target.
    tile.flyTo({9, 9, 0}, false);
    EXPECT_TRUE(board.hasFlying());
    board.finishFlight();
    EXPECT_FALSE(board.hasFlying());
    // The first tile stands in column 1 since the swap above.
    EXPECT_EQ(tile.transform().localPosition(), board.getTargetPosition(1, 0));
}
