// The move rule on its own: a block of whole columns or rows put back elsewhere, the lines it
// passes closing up, and moves that would leave the board refused without a change.
#include "game/level/Board.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BoardTest, ApplyMovesTheBlockAndClosesUpTheLinesItPasses) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        std::vector<int> rows;
        Move move;
        bool applied;
        std::vector<int> columnsAfter;
        std::vector<int> rowsAfter;
    };
    const std::vector<int> c5{0, 1, 2, 3, 4}, r4{0, 1, 2, 3};
    const Case cases[] = {
        {"a column two to the right", c5, r4, {true, 0, 1, 2}, true, {1, 2, 0, 3, 4}, r4},
        {"a pair of columns one to the left", c5, r4, {true, 3, 2, 2}, true, {0, 1, 3, 4, 2}, r4},
        {"a pair over two columns", c5, r4, {true, 1, 2, 3}, true, {0, 3, 4, 1, 2}, r4},
        {"on a shuffled board", {2, 0, 4, 1, 3}, r4, {true, 1, 2, 3}, true, {2, 1, 3, 0, 4}, r4},
        {"a row to the bottom", c5, r4, {false, 0, 1, 3}, true, c5, {1, 2, 3, 0}},
        {"two rows to the top", c5, {3, 1, 0, 2}, {false, 2, 2, 0}, true, c5, {0, 2, 3, 1}},
        {"dropped where it was", {1, 0, 2, 4, 3}, r4, {true, 2, 1, 2}, true, {1, 0, 2, 4, 3}, r4},
        {"the whole board", c5, r4, {true, 0, 5, 0}, true, c5, r4},
        {"landing past the last column", c5, r4, {true, 3, 2, 4}, false, c5, r4},
        {"landing before the first row", c5, r4, {false, 1, 1, -1}, false, c5, r4},
        {"a block longer than the board", c5, r4, {false, 0, 5, 0}, false, c5, r4},
        {"an empty block", c5, r4, {true, 2, 0, 1}, false, c5, r4},
        {"a block starting off the board", c5, r4, {true, 5, 1, 0}, false, c5, r4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(c.columns, c.rows);
        EXPECT_EQ(board.apply(c.move), c.applied);
        EXPECT_EQ(board.Columns(), c.columnsAfter);
        EXPECT_EQ(board.Rows(), c.rowsAfter);
        // The tile of every solved cell is found where the permutations put it.
        for (int x = 0; x < board.Width(); ++x)
            for (int y = 0; y < board.Height(); ++y) {
                const IntVec2 right{board.Columns()[static_cast<size_t>(x)],
                                    board.Rows()[static_cast<size_t>(y)]};
                EXPECT_EQ(board.cellOf(right), (IntVec2{x, y}));
            }
    }
}
