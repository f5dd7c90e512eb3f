// Board snapshots and the seams they show joined.
#include "game/level/LayoutShot.h"

#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <algorithm>

LayoutShot::LayoutShot(const Tessellation& tessellation)
    : mWidth(std::max(tessellation.Width(), 0)), mHeight(std::max(tessellation.Height(), 0)) {
    mRightPositions.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), NO_TILE);
    // One pass over the tiles rather than a search per cell: snapshots are taken on every
    // drag, and a hard board has 252 cells. The first tile met for a cell wins, as in getTile.
    std::vector<bool> filled(mRightPositions.size(), false);
    for (const auto& ref : tessellation.Tiles()) {
        const TileScript* tile = ref.get();
        if (!tile)
            continue;
        IntVec2 c = tile->CurrentPosition();
        if (c.x < 0 || c.y < 0 || c.x >= mWidth || c.y >= mHeight)
            continue;
        const auto i = static_cast<size_t>(c.x + c.y * mWidth);
        if (!filled[i]) {
            filled[i] = true;
            mRightPositions[i] = tile->RightPosition();
        }
    }
}

IntVec2 LayoutShot::getRightPosition(int currentX, int currentY) const {
    if (currentX < 0 || currentY < 0 || currentX >= mWidth || currentY >= mHeight)
        return NO_TILE;
    return mRightPositions[static_cast<size_t>(currentX + currentY * mWidth)];
}

std::vector<int> LayoutShot::getConnections(bool horizontal) const {
    // The board is a row permutation times a column permutation, so row 0 tells every column
    // seam and column 0 every row seam.
    std::vector<int> out;
    if (horizontal) {
        for (int x = 0; x + 1 < mWidth; ++x) {
            IntVec2 a = getRightPosition(x, 0), b = getRightPosition(x + 1, 0);
            if (a != NO_TILE && b != NO_TILE && b.x == a.x + 1)
                out.push_back(a.x);
        }
    } else {
        for (int y = 0; y + 1 < mHeight; ++y) {
            IntVec2 a = getRightPosition(0, y), b = getRightPosition(0, y + 1);
            if (a != NO_TILE && b != NO_TILE && b.y == a.y + 1)
                out.push_back(a.y);
        }
    }
    return out;
}

std::vector<int> LayoutShot::getDiff(const LayoutShot& rhs, bool horizontal) const {
    std::vector<int> mine = getConnections(horizontal);
    const std::vector<int> theirs = rhs.getConnections(horizontal);
    std::erase_if(mine, [&](int seam) {
        return std::find(theirs.begin(), theirs.end(), seam) != theirs.end();
    });
    return mine;
}
