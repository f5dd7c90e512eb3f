// The move rule and the permutations it acts on.
#include "game/level/Board.h"

#include "engine/core/Assert.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Keeps a puzzle board as two permutations, one of columns and one of rows, and changes them by
// moving blocks of neighbouring lines. The constructors and apply() finish with reindex(), which
// rebuilds the inverse tables that cellOf() reads, so both forms agree. of() reads the
// permutations off the tiles, while apply() asks fits() first and then puts each line where
// lineAfter() sends it.
std::vector<int> identity(int count) {
    std::vector<int> order(static_cast<size_t>(std::max(0, count)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

bool isPermutation(const std::vector<int>& order) {
    std::vector<bool> seen(order.size(), false);
    for (int v : order) {
        // The range is tested before the value is used as an index. {2, 0, 1} passes, {0, 0, 1}
        // and {0, 3, 1} fail, and an empty order passes.
        if (v < 0 || v >= static_cast<int>(order.size()) || seen[static_cast<size_t>(v)])
            return false;
        seen[static_cast<size_t>(v)] = true;
    }
    return true;
}

} // namespace

Board::Board(int width, int height) : mColumns(identity(width)), mRows(identity(height)) {
    reindex();
}

Board::Board(std::vector<int> columns, std::vector<int> rows)
    : mColumns(std::move(columns)), mRows(std::move(rows)) {
    const bool valid = isPermutation(mColumns) && isPermutation(mRows);
    FRESCO_ASSERT(valid, "a board's columns and rows are permutations");
    // Both orders are replaced even if one is good. reindex() uses the values as indices, so a bad
    // one would write out of range.
    if (!valid) {
        mColumns = identity(static_cast<int>(mColumns.size()));
        mRows = identity(static_cast<int>(mRows.size()));
    }
    reindex();
}

std::optional<Board> Board::of(const Tessellation& tessellation) {
    const int width = tessellation.Width(), height = tessellation.Height();
    std::vector<int> columns(static_cast<size_t>(std::max(0, width)), -1);
    std::vector<int> rows(static_cast<size_t>(std::max(0, height)), -1);
    // The count reveals missing or extra tiles; -1 above marks a line no tile has described yet.
    bool whole = static_cast<int>(tessellation.Tiles().size()) == width * height;
    for (const auto& ref : tessellation.Tiles()) {
        const TileScript* tile = ref.get();
        const IntVec2 at = tile ? tile->CurrentPosition() : IntVec2{-1, -1};
        if (!tile || at.x < 0 || at.x >= width || at.y < 0 || at.y >= height) {
            whole = false;
            break;
        }
        const IntVec2 right = tile->RightPosition();
        int& column = columns[static_cast<size_t>(at.x)];
        int& row = rows[static_cast<size_t>(at.y)];
        // The first tile seen in a line fixes its solved line and the others must agree. Two tiles
        // in column 0 with solved columns 2 and 1 end the search.
        if ((column != -1 && column != right.x) || (row != -1 && row != right.y)) {
            whole = false;
            break;
        }
        column = right.x;
        row = right.y;
    }
    // Lines that agree within themselves can still claim the same solved line twice, so the
    // permutations are checked as well.
    whole = whole && isPermutation(columns) && isPermutation(rows);
    FRESCO_ASSERT(whole, "a board of tiles is whole rows times whole columns");
    if (!whole)
        return std::nullopt;
    return Board(std::move(columns), std::move(rows));
}

// Columns {2, 0, 1} give the inverse {1, 2, 0}: solved column 0 stands at current column 1. The
// values must already be valid permutations.
void Board::reindex() {
    mColumnOf.assign(mColumns.size(), 0);
    mRowOf.assign(mRows.size(), 0);
    for (size_t i = 0; i < mColumns.size(); ++i)
        mColumnOf[static_cast<size_t>(mColumns[i])] = static_cast<int>(i);
    for (size_t i = 0; i < mRows.size(); ++i)
        mRowOf[static_cast<size_t>(mRows[i])] = static_cast<int>(i);
}

IntVec2 Board::cellOf(IntVec2 right) const {
    return {mColumnOf[static_cast<size_t>(right.x)], mRowOf[static_cast<size_t>(right.y)]};
}

bool Board::fits(const Move& move) const {
    const int count = move.Horizontal ? Width() : Height();
    return move.Length >= 1 && move.First >= 0 && move.First + move.Length <= count &&
           move.To >= 0 && move.To + move.Length <= count;
}

int Board::lineAfter(const Move& move, int line) {
    const int last = move.First + move.Length - 1;
    const int shift = move.To - move.First;
    if (line >= move.First && line <= last)
        return line + shift;
    // The lines the block passes over close up by its length the other way.
    if (shift > 0 && line > last && line <= last + shift)
        return line - move.Length;
    if (shift < 0 && line >= move.First + shift && line < move.First)
        return line + move.Length;
    return line;
}

bool Board::apply(const Move& move) {
    if (!fits(move))
        return false;
    std::vector<int>& order = move.Horizontal ? mColumns : mRows;
    // Filled in a second list, because writing in place would overwrite lines not yet moved. A
    // fitting move fills each slot exactly once.
    std::vector<int> moved(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        moved[static_cast<size_t>(lineAfter(move, static_cast<int>(i)))] = order[i];
    order = std::move(moved);
    reindex();
    return true;
}
