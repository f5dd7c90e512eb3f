// The puzzle's state as a value: which solved column stands at each current column and which
// solved row at each current row, and the one rule by which the player changes it. A board of
// tiles (`Tessellation`) is always such a pair of permutations; the drag moves its tiles by
// applying a `Move` here, and tests state moves against the same rule.
#pragma once

#include "game/level/IntVec2.h"

#include <optional>
#include <vector>

class Tessellation;

// A block of whole neighbouring columns (Horizontal) or rows lifted out and put back with its
// first line at `To`; the lines it passes over close up behind it.
struct Move {
    bool Horizontal = true;
    int First = 0;  // the block's first current line
    int Length = 1; // lines in the block
    int To = 0;     // the current line the block's first line lands on

    bool operator==(const Move&) const = default;
};

class Board {
  public:
    // A solved board.
    Board(int width, int height);
    // columns[x]: the solved column shown at current column x; rows[y] the same for rows. Both
    // must be permutations (anything else is a solved board of the same size).
    Board(std::vector<int> columns, std::vector<int> rows);
    // The permutations a board of tiles shows now; none when its tiles are not whole rows times
    // whole columns (which the level never makes).
    static std::optional<Board> of(const Tessellation& tessellation);

    int Width() const { return static_cast<int>(mColumns.size()); }
    int Height() const { return static_cast<int>(mRows.size()); }
    const std::vector<int>& Columns() const { return mColumns; }
    const std::vector<int>& Rows() const { return mRows; }
    // The current cell of the tile whose solved cell is `right`.
    IntVec2 cellOf(IntVec2 right) const;

    // Whether the block and its landing place lie on the board.
    bool fits(const Move& move) const;
    // The move rule. False, and nothing changes, when the move does not fit; a move that lands
    // where it started fits and changes nothing.
    bool apply(const Move& move);
    // Where current line `line` stands after a fitting move.
    static int lineAfter(const Move& move, int line);

    bool operator==(const Board&) const = default;

  private:
    void reindex();

    std::vector<int> mColumns;
    std::vector<int> mRows;
    // Inverse permutations: the current column (row) of each solved one.
    std::vector<int> mColumnOf;
    std::vector<int> mRowOf;
};
