// The move rule and the permutations it acts on.
#include "game/level/Board.h"

#include "engine/core/Assert.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

std::vector<int> identity(int count) {
    std::vector<int> order(static_cast<size_t>(std::max(0, count)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

bool isPermutation(const std::vector<int>& order) {
    std::vector<bool> seen(order.size(), false);
    for (int v : order) {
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
    FRESCO_ASSERT(isPermutation(mColumns) && isPermutation(mRows),
                  "a board's columns and rows are permutations");
    reindex();
}

Board Board::of(const Tessellation& tessellation) {
    std::vector<int> columns(static_cast<size_t>(tessellation.Width()), -1);
    std::vector<int> rows(static_cast<size_t>(tessellation.Height()), -1);
    for (const auto& ref : tessellation.Tiles()) {
        const TileScript* tile = ref.get();
        if (!tile)
            continue;
        const IntVec2 at = tile->CurrentPosition();
        const IntVec2 right = tile->RightPosition();
        FRESCO_ASSERT(at.x >= 0 && at.x < tessellation.Width() && at.y >= 0 &&
                          at.y < tessellation.Height(),
                      "every tile stands on its board");
        int& column = columns[static_cast<size_t>(at.x)];
        int& row = rows[static_cast<size_t>(at.y)];
        FRESCO_ASSERT((column == -1 || column == right.x) && (row == -1 || row == right.y),
                      "a board is whole rows times whole columns");
        column = right.x;
        row = right.y;
    }
    return Board(std::move(columns), std::move(rows));
}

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
    std::vector<int> moved(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        moved[static_cast<size_t>(lineAfter(move, static_cast<int>(i)))] = order[i];
    order = std::move(moved);
    reindex();
    return true;
}
