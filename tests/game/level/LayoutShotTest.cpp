// Board snapshots: which seams they show joined, and which a move newly joined.
#include "BoardFixture.h"

#include "game/level/LayoutShot.h"

using Seams = std::vector<int>;

TEST_F(BoardFixture, ASnapshotListsTheJoinedSeamsByTheirSolvedLeftOrUpperSide) {
    Tessellation& board = makeBoard(5, 4);
    // Columns 3 4 | 0 1 2 joined in two runs; rows 2 | 0 1 | 3.
    setOrder(board, {3, 4, 0, 1, 2}, {2, 0, 1, 3});
    LayoutShot shot(board);
    EXPECT_EQ(shot.Width(), 5);
    EXPECT_EQ(shot.Height(), 4);
    EXPECT_EQ(shot.getRightPosition(0, 0), (IntVec2{3, 2}));
    EXPECT_EQ(shot.getRightPosition(4, 3), (IntVec2{2, 3}));
    EXPECT_EQ(shot.getRightPosition(5, 0), LayoutShot::NO_TILE);
    EXPECT_EQ(shot.getRightPosition(0, -1), LayoutShot::NO_TILE);

    EXPECT_EQ(shot.getConnections(true), (Seams{3, 0, 1}));
    EXPECT_EQ(shot.getConnections(false), (Seams{0}));

    // The snapshot keeps what it saw; the board moves on.
    moveLines(board, true, 2, 3, 0);
    EXPECT_EQ(shot.getConnections(true), (Seams{3, 0, 1}));
    EXPECT_EQ(LayoutShot(board).getConnections(true), (Seams{0, 1, 2, 3}));
}

TEST_F(BoardFixture, TheDiffOfTwoSnapshotsIsTheSeamsTheMoveNewlyJoined) {
    Tessellation& board = makeBoard(5, 3);
    setOrder(board, {3, 4, 0, 1, 2}, {1, 0, 2});
    LayoutShot before(board);
    // The block 0 1 2 goes to the front: 2|3 is joined, 4|0 was never joined, 3|4, 0|1, 1|2 stay.
    moveLines(board, true, 2, 3, 0);
    LayoutShot after(board);
    EXPECT_EQ(after.getDiff(before, true), (Seams{2}));
    EXPECT_EQ(before.getDiff(after, true), Seams{});
    EXPECT_EQ(after.getDiff(before, false), Seams{});

    // A row move: rows 1 0 2 become 0 1 2, joining 0|1 and 1|2.
    moveLines(board, false, 1, 1, 0);
    EXPECT_EQ(LayoutShot(board).getDiff(after, false), (Seams{0, 1}));
    // A drag that ends where it began joins nothing.
    EXPECT_EQ(LayoutShot(board).getDiff(LayoutShot(board), true), Seams{});
}
