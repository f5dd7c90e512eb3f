// A snapshot of which tile stands in which cell of a board, taken when a drag starts and again
// when it ends, so the level can tell which seams the move newly joined.
#pragma once

#include "game/level/IntVec2.h"

#include <cstdint>
#include <vector>

class Tessellation;

class LayoutShot {
  public:
    explicit LayoutShot(const Tessellation& tessellation);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // Entry x + y * Width: the solved cell of the tile that stood in cell (x, y).
    const std::vector<IntVec2>& RightPositions() const { return mRightPositions; }

    // The solved cell of the tile in that cell; (-1, -1) outside the board or for an empty
    // cell.
    IntVec2 getRightPosition(int currentX, int currentY) const;

    // Joined seams along row 0 (horizontal: between columns) or column 0 (between rows), each
    // named by the solved index of its left (upper) side, in board order.
    std::vector<int> getConnections(bool horizontal) const;
    // The seams joined here that were not joined in `rhs`, in this snapshot's order.
    std::vector<int> getDiff(const LayoutShot& rhs, bool horizontal) const;

    static constexpr IntVec2 NO_TILE{-1, -1};

  private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<IntVec2> mRightPositions;
};
