// Groups of joined lines and the tutorial's drag hint.
#include "BoardFixture.h"

#include <numeric>

namespace {
using Group = Tessellation::TutorGroup;
}

// Each tuple is start position, length and direction, and a run means neighbouring lines whose
// numbers rise by one. Columns 2 3 4 0 1 5 split into 2-3-4 at 0, 0-1 at 3 and the lone 5 at
// position 5.
TEST_F(BoardFixture, GroupsAreMaximalRunsLongestFirstWithOverlongRunsRankedAsSingles) {
    Tessellation& board = makeBoard(6, 3);
    setOrder(board, {2, 3, 4, 0, 1, 5}, {0, 1, 2});
    int pos = -1, length = -1;
    EXPECT_EQ(board.getLongestGroup(true, 3, pos, length),
              (std::vector<Group>{{0, 3, true}, {3, 2, true}, {5, 1, true}}));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(length, 3);
    // With a limit of 2 the run of three is overlong, so it drops behind the pair. It then ranks
    // level with the single at 5 and stays ahead of it by position.
    EXPECT_EQ(board.getLongestGroup(true, 2, pos, length),
              (std::vector<Group>{{3, 2, true}, {0, 3, true}, {5, 1, true}}));

    // The rows are still in order, so they form one run. Its length equals the limit, which does
    // not make it overlong.
    EXPECT_EQ(board.getLongestGroup(false, 3, pos, length), (std::vector<Group>{{0, 3, false}}));
    EXPECT_EQ(length, 3);

    // No two lines joined: every group is single and the longest is taken from the middle.
    setOrder(board, {1, 0, 3, 2, 5, 4}, {2, 1, 0});
    EXPECT_EQ(board.getLongestGroup(true, 3, pos, length).size(), 6u);
    // Six equal singles give position 2, and the three below give 1: (n - 1) / 2 in both cases.
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(length, 1);
    board.getLongestGroup(false, 3, pos, length);
    EXPECT_EQ(pos, 1);
}

// Each line must belong to one group. A gap would leave a 0 in the tally, and overlapping groups
// would leave a 2.
TEST_F(BoardFixture, GroupsCoverEveryLineExactlyOnce) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::shared().setSeed(seed);
        Tessellation& board = makeBoard(12, 21);
        board.randomShuffle();
        // A few moves join some lines so that groups of several lengths exist.
        for (int i = 0; i < 4; ++i) {
            TileScript *tile1 = nullptr, *tile2 = nullptr;
            // This has to be a fatal check, because the next line dereferences both tiles.
            ASSERT_TRUE(board.findTutorStep2(3, tile1, tile2));
            applyHint(board, *tile1, *tile2);
        }
        for (bool horizontal : {true, false}) {
            int pos = 0, length = 0;
            auto groups = board.getLongestGroup(horizontal, 3, pos, length);
            std::vector<int> covered(static_cast<size_t>(horizontal ? 12 : 21), 0);
            for (const Group& g : groups) {
                EXPECT_EQ(g.Horizontal, horizontal);
                for (int k = g.Position; k < g.Position + g.Length; ++k)
                    ++covered[static_cast<size_t>(k)];
            }
            EXPECT_EQ(covered, std::vector<int>(covered.size(), 1)) << "seed " << seed;
        }
    }
}

TEST_F(BoardFixture, HintOnASolvedBoardFindsNothing) {
    Tessellation& board = makeBoard(4, 7);
    // Both pointers start on real tiles, so the null checks below prove that a failed search
    // clears them.
    TileScript* tile1 = board.getTile(0, 0);
    TileScript* tile2 = board.getTile(1, 1);
    EXPECT_FALSE(board.findTutorStep2(3, tile1, tile2));
    EXPECT_EQ(tile1, nullptr);
    EXPECT_EQ(tile2, nullptr);
}

// A hint is a pair: tile1 is the tile to grab and tile2 stands in the cell to drop it on.
// Positions are column, then row. Each case is one move away from solved, so applying the hint
// must complete the board.
TEST_F(BoardFixture, HintMovesASingleLineNextToItsMissingNeighbour) {
    Tessellation& board = makeBoard(4, 7);
    TileScript *tile1 = nullptr, *tile2 = nullptr;

    // Column 3 stands first: drag it, in the middle row, to the right end next to column 2.
    setOrder(board, {3, 0, 1, 2}, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(board.findTutorStep2(3, tile1, tile2));
    // Row 3 is the middle of seven rows. Columns 3 0 1 2 become 0 1 2 3 once the first goes to
    // position 3.
    EXPECT_EQ(tile1->CurrentPosition(), (IntVec2{0, 3}));
    EXPECT_EQ(tile2->CurrentPosition(), (IntVec2{3, 3}));
    applyHint(board, *tile1, *tile2);
    EXPECT_TRUE(board.isComplete());

    // Column 0 stands last and its neighbour first: the search reaches the left edge.
    setOrder(board, {1, 2, 3, 0}, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(board.findTutorStep2(3, tile1, tile2));
    EXPECT_EQ(tile1->CurrentPosition(), (IntVec2{3, 3}));
    EXPECT_EQ(tile2->CurrentPosition(), (IntVec2{0, 3}));
    applyHint(board, *tile1, *tile2);
    EXPECT_TRUE(board.isComplete());

    // Row 0 stands last: drag it, in the middle column, up to the top above row 1.
    setOrder(board, {0, 1, 2, 3}, {1, 2, 3, 4, 5, 6, 0});
    ASSERT_TRUE(board.findTutorStep2(3, tile1, tile2));
    // Column 1 counts as the middle of four. The hint drags the one loose row, not the run of six.
    EXPECT_EQ(tile1->CurrentPosition(), (IntVec2{1, 6}));
    EXPECT_EQ(tile2->CurrentPosition(), (IntVec2{1, 0}));
    applyHint(board, *tile1, *tile2);
    EXPECT_TRUE(board.isComplete());
}

// Progress must rise with every hint, so a shuffled board needs at most as many hints as it has
// seams.
TEST_F(BoardFixture, FollowingHintsJoinsASeamEachTimeUntilThePictureIsWhole) {
    for (IntVec2 size : {IntVec2{3, 4}, IntVec2{6, 11}, IntVec2{12, 21}})
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " seed " << seed);
            engine::Random::shared().setSeed(seed);
            Tessellation& board = makeBoard(size.x, size.y);
            board.randomShuffle();
            // Width - 1 column seams plus height - 1 row seams: 5 for 3x4, 15 for 6x11 and 31 for
            // 12x21. This also bounds the loop if hints stop helping.
            int seams = size.x + size.y - 2;
            for (int step = 0; step < seams && !board.isComplete(); ++step) {
                TileScript *tile1 = nullptr, *tile2 = nullptr;
                ASSERT_TRUE(board.findTutorStep2(3, tile1, tile2));
                ASSERT_TRUE(tile1 && tile2);
                float before = board.calcProgress();
                applyHint(board, *tile1, *tile2);
                ASSERT_NO_FATAL_FAILURE(expectRowTimesColumn(board));
                // Strictly greater, since a hint that joins one seam while breaking another would
                // leave the progress unchanged.
                ASSERT_GT(board.calcProgress(), before);
            }
            EXPECT_TRUE(board.isComplete());
        }
}
