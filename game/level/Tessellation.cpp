// The board: geometry, shuffling, completion and progress, secret bonus seams and hints.
#include "game/level/Tessellation.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Game.h"
#include "game/core/XUtils.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/TileScript.h"

#include <algorithm>
#include <string>

// Models a picture cut into a grid of tiles, each knowing its current cell and its solved one.
// Only whole rows and columns are swapped, so row 0 shows the column order of the entire board and
// column 0 the row order; shuffling, completion, progress and hints all read just those two lines
// and compare neighbours by their solved cells. Positions come from the cell size and the centre
// of the left-top cell, both fixed here, where the offset is the centre of the bounds. Width and
// height must be above zero, because the cell size is divided by them.
Tessellation::Tessellation(engine::Vec2 offset, engine::Vec2 gameBounds, float pictureAspect,
                           int width, int height, engine::Rect sourceRect)
    : mOffset(offset), mSourceRect(sourceRect), mGameBounds(gameBounds),
      mPictureAspect(pictureAspect), mWidth(width), mHeight(height) {
    // The picture is fitted inside the bounds, keeping its aspect.
    mPictureBounds.x =
        gameBounds.x < pictureAspect * gameBounds.y ? gameBounds.x : gameBounds.y * pictureAspect;
    // Bounds of 4 x 4 with an aspect of 2 give a picture 4 wide and 2 high; with an aspect of 0.5
    // it is 2 wide and 4 high.
    mPictureBounds.y = mPictureBounds.x / pictureAspect;
    mCellSize = {mPictureBounds.x / static_cast<float>(width),
                 mPictureBounds.y / static_cast<float>(height)};
    // The grid starts at the left-top corner of the bounds; the level passes bounds with the
    // picture's aspect, so picture and bounds coincide.
    mLeftTop = {offset.x + mCellSize.x / 2 - gameBounds.x / 2,
                offset.y + gameBounds.y / 2 - mCellSize.y / 2};
}

void Tessellation::setSecretKeyTile(TileScript* tile) {
    mSecretKeyTile = tile;
}

void Tessellation::setDisabledObject(DisabledObjectScript* overlay) {
    mDisabledObject = overlay;
}

// mLeftTop is the centre of cell (0, 0), so this answers a cell's centre, with y falling as rows
// go down. A 4 x 4 grid in 4 x 4 bounds at offset 0 has mLeftTop (-1.5, 1.5), which puts cell (2,
// 1) at (0.5, 0.5).
engine::Vec3 Tessellation::getTargetPosition(int cellX, int cellY) const {
    return {mLeftTop.x + static_cast<float>(cellX) * mCellSize.x,
            mLeftTop.y - static_cast<float>(cellY) * mCellSize.y, 0.0f};
}

// Steps back half a cell from mLeftTop to the picture's corner, then half the picture inwards.
engine::Vec2 Tessellation::Center() const {
    return {mLeftTop.x - mCellSize.x / 2 + mPictureBounds.x / 2,
            mLeftTop.y + mCellSize.y / 2 - mPictureBounds.y / 2};
}

// Scales the point's distance from the left and top edges to cells. With four columns across
// bounds 4 wide at offset 0, x = 0.5 gives 2.5 and so column 2. A point less than one cell outside
// the left or top edge still counts as the first column or row; on the right and bottom there is
// no such allowance.
std::optional<IntVec2> Tessellation::hitCell(engine::Vec2 pos) const {
    float column =
        (pos.x - (mOffset.x - mGameBounds.x / 2)) / mGameBounds.x * static_cast<float>(mWidth);
    float row =
        -(pos.y - (mGameBounds.y / 2 + mOffset.y)) / mGameBounds.y * static_cast<float>(mHeight);
    // Anything in (-1, 0) truncates to 0; checking the range before converting also keeps
    // far-off or NaN points from an undefined conversion.
    if (!(column > -1.0f && column < static_cast<float>(mWidth)))
        return std::nullopt;
    if (!(row > -1.0f && row < static_cast<float>(mHeight)))
        return std::nullopt;
    return IntVec2{static_cast<int>(column), static_cast<int>(row)};
}

// Searches by current cell, because swaps change the tiles' positions and not their place in
// mTiles. Answers null outside the grid or when no living tile holds the cell.
TileScript* Tessellation::getTile(int currentX, int currentY) const {
    if (currentX < 0 || currentY < 0 || currentX >= mWidth || currentY >= mHeight)
        return nullptr;
    IntVec2 cell{currentX, currentY};
    for (const auto& ref : mTiles)
        if (TileScript* tile = ref.get(); tile && tile->CurrentPosition() == cell)
            return tile;
    return nullptr;
}

// Moves every tile of both rows and keeps its column, which is what lets row 0 and column 0 stand
// for the whole board. Moving a single tile would break that.
void Tessellation::swapRow(int row1, int row2) {
    if (row1 == row2)
        return;
    for (const auto& ref : mTiles) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        IntVec2 p = tile->CurrentPosition();
        if (p.y == row1)
            tile->setCurrentPosition({p.x, row2});
        else if (p.y == row2)
            tile->setCurrentPosition({p.x, row1});
    }
}

void Tessellation::swapCol(int col1, int col2) {
    if (col1 == col2)
        return;
    for (const auto& ref : mTiles) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        IntVec2 p = tile->CurrentPosition();
        if (p.x == col1)
            tile->setCurrentPosition({col2, p.y});
        else if (p.x == col2)
            tile->setCurrentPosition({col1, p.y});
    }
}

void Tessellation::shuffle(int level) {
    // The second level teaches the game with a fixed layout made for a 3 x 4 board; any other
    // size (a changed size table, a forced size) gets a random shuffle instead.
    bool tutorialLayout =
        Game::CustomBounds == -1 && !Game::Hardmode && level == 1 && mWidth == 3 && mHeight == 4;
    if (!tutorialLayout) {
        randomShuffle();
        return;
    }
    // From the solved order this gives columns 1, 0, 2 and rows 1, 0, 3, 2, so no seam is joined
    // at the start.
    swapCol(0, 1);
    swapRow(0, 1);
    swapRow(2, 3);
}

// Swaps lines until no two neighbours are in solved order, so calcProgress starts at 0. A swap can
// join lines already passed, which is why each one sends the scan back to 0. Rows 0 1 2 3 with y =
// 0 and r = 2 become 2 1 0 3, and the next scan finds nothing joined.
void Tessellation::randomShuffle() {
    engine::Random& random = engine::Random::shared();
    // Row swaps never change the column order and column swaps never change the row order, so
    // the two phases do not undo each other.
    for (int y = 0; y + 1 < mHeight;) {
        if (isRightNeighbors(getTile(0, y), getTile(0, y + 1), false)) {
            int r = random.below(mHeight);
            // A swap with itself would change nothing, so another row is drawn; the loop condition
            // guarantees at least two rows.
            while (r == y)
                r = random.below(mHeight);
            swapRow(y, r);
            y = 0;
        } else {
            ++y;
        }
    }
    for (int x = 0; x + 1 < mWidth;) {
        if (isRightNeighbors(getTile(x, 0), getTile(x + 1, 0), true)) {
            int c = random.below(mWidth);
            while (c == x)
                c = random.below(mWidth);
            swapCol(x, c);
            x = 0;
        } else {
            ++x;
        }
    }
}

void Tessellation::initSecretBonuses(int level) {
    if (level < 5)
        return;
    std::vector<SecretBonus> candidates;
    for (int i = 0; i + 1 < mWidth; ++i)
        candidates.push_back({i, true});
    for (int i = 0; i + 1 < mHeight; ++i)
        candidates.push_back({i, false});

    engine::Random& random = engine::Random::shared();
    int r = random.below(3);
    mSecretBonuses.clear();
    // A board of 10 x 12 has 20 candidate seams: 20 / 3 is 6, less 0 to 2, so 4 to 6 bonuses.
    // Small boards are lifted to 3 and large ones held at 7; the loop also stops when the
    // candidates run out.
    int count = std::clamp(static_cast<int>(candidates.size()) / 3 - r, 3, 7);
    while (static_cast<int>(mSecretBonuses.size()) < count && !candidates.empty()) {
        int index = random.below(static_cast<int>(candidates.size()));
        mSecretBonuses.push_back(candidates[static_cast<size_t>(index)]);
        // A drawn seam leaves the candidates, so none is chosen twice.
        candidates.erase(candidates.begin() + index);
    }
    engine::Log::info(engine::logLine("secret bonus count = ", mSecretBonuses.size()));
}

// Position is the solved index of the seam's left or upper line. The direction is compared too, so
// column seam 2 and row seam 2 are different bonuses.
bool Tessellation::hasSecretBonus(int position, bool horizontal) const {
    return std::find(mSecretBonuses.begin(), mSecretBonuses.end(),
                     SecretBonus{position, horizontal}) != mSecretBonuses.end();
}

void Tessellation::removeSecretBonus(int position, bool horizontal) {
    auto it =
        std::find(mSecretBonuses.begin(), mSecretBonuses.end(), SecretBonus{position, horizontal});
    if (it != mSecretBonuses.end())
        mSecretBonuses.erase(it);
}

void Tessellation::updatePositions() {
    for (const auto& ref : mTiles)
        if (TileScript* tile = ref.get())
            tile->updatePosition();
}

void Tessellation::finishFlight() {
    for (const auto& ref : mTiles)
        if (TileScript* tile = ref.get())
            tile->finishFlight();
}

bool Tessellation::hasFlying() const {
    for (const auto& ref : mTiles)
        if (TileScript* tile = ref.get(); tile && tile->Flying() != TileScript::FlyMode::None)
            return true;
    return false;
}

bool Tessellation::isComplete() const {
    return isComplete(true) && isComplete(false);
}

bool Tessellation::isComplete(bool horizontal) const {
    // The invariant makes row 0 stand for every row's column order, and column 0 for every
    // column's row order.
    if (horizontal) {
        // A missing tile counts as not joined, so it keeps the board incomplete.
        for (int x = 0; x + 1 < mWidth; ++x)
            if (!isRightNeighbors(getTile(x, 0), getTile(x + 1, 0), true))
                return false;
    } else {
        for (int y = 0; y + 1 < mHeight; ++y)
            if (!isRightNeighbors(getTile(0, y), getTile(0, y + 1), false))
                return false;
    }
    return true;
}

float Tessellation::calcProgress() const {
    int joined = 0;
    for (int y = 0; y + 1 < mHeight; ++y)
        if (isRightNeighbors(getTile(0, y), getTile(0, y + 1), false))
            ++joined;
    for (int x = 0; x + 1 < mWidth; ++x)
        if (isRightNeighbors(getTile(x, 0), getTile(x + 1, 0), true))
            ++joined;
    // The divisor is the number of seams, (width - 1) + (height - 1): a 3 x 4 board has 5, so two
    // joined seams give 0.4.
    return static_cast<float>(joined) / static_cast<float>(mWidth + mHeight - 2);
}

// Splits the columns or rows into runs of lines already joined. Columns in solved order 2 0 1 3
// give runs of length 1, 2 and 1 starting at 0, 1 and 3, with the longest at position 1. The last
// line is never joined onwards, which closes the final run.
std::vector<Tessellation::TutorGroup> Tessellation::getLongestGroup(bool horizontal, int maxGroup,
                                                                    int& longestGroupPos,
                                                                    int& longestGroupLength) const {
    longestGroupPos = 0;
    longestGroupLength = 1;
    std::vector<TutorGroup> groups;
    int count = horizontal ? mWidth : mHeight;
    int start = 0;
    int length = 1;
    for (int k = 0; k < count; ++k) {
        bool joined = false;
        if (k < count - 1)
            joined = horizontal ? isRightNeighbors(getTile(k, 0), getTile(k + 1, 0), true)
                                : isRightNeighbors(getTile(0, k), getTile(0, k + 1), false);
        if (joined) {
            ++length;
            continue;
        }
        // The strict comparison keeps the first of several equally long runs.
        if (length > longestGroupLength) {
            longestGroupPos = start;
            longestGroupLength = length;
        }
        groups.push_back({start, length, horizontal});
        start = k + 1;
        length = 1;
    }
    // With nothing joined the position falls on the middle line, 1 of 4.
    if (longestGroupLength == 1)
        longestGroupPos = (count - 1) / 2;

    // A run longer than the hint cares about ranks with the single lines.
    auto key = [maxGroup](const TutorGroup& g) { return g.Length > maxGroup ? 1 : g.Length; };
    // Longest first; the stable sort leaves runs of equal rank in board order.
    std::stable_sort(groups.begin(), groups.end(),
                     [&key](const TutorGroup& a, const TutorGroup& b) { return key(a) > key(b); });
    return groups;
}

// Looks for a drag that joins one group to a line it belongs with, and answers a tile to drag and
// a tile to drag it to. maxGroup must be at least 1, since it sizes the buckets and their index.
bool Tessellation::findTutorStep2(int maxGroup, TileScript*& tile1, TileScript*& tile2) const {
    tile1 = nullptr;
    tile2 = nullptr;
    int columnsPos = 0, columnsLongest = 1, rowsPos = 0, rowsLongest = 1;
    std::vector<TutorGroup> columns = getLongestGroup(true, maxGroup, columnsPos, columnsLongest);
    std::vector<TutorGroup> rows = getLongestGroup(false, maxGroup, rowsPos, rowsLongest);

    // Shortest groups first, each length in random order, so single lines are hinted first.
    int longest = std::max(columnsLongest, rowsLongest);
    // Bucket n holds runs of length n + 1, and the last also takes every longer one: with maxGroup
    // 3 and a longest run of 5 there are three buckets, and the run of 5 goes into bucket 2.
    std::vector<std::vector<TutorGroup>> buckets(static_cast<size_t>(std::min(maxGroup, longest)));
    for (const auto* list : {&columns, &rows})
        for (const TutorGroup& g : *list)
            buckets[static_cast<size_t>(std::min(g.Length, maxGroup) - 1)].push_back(g);
    std::vector<TutorGroup> order;
    for (auto& bucket : buckets) {
        XUtils::shuffleArray(bucket);
        order.insert(order.end(), bucket.begin(), bucket.end());
    }

    for (const TutorGroup& g : order) {
        int first = g.Position;
        int last = g.Position + g.Length - 1;
        if (g.Horizontal) {
            TileScript* b = getTile(first, 0);
            TileScript* a = getTile(last, 0);
            if (!a || !b)
                continue;
            // The hint points at the middle row, though the search reads row 0; any row would name
            // the same columns.
            int m = (mHeight - 1) / 2;
            // The group's right end needs its neighbour from the left: drag the group there.
            for (int x = b->CurrentPosition().x - 1; x >= 0; --x)
                if (isRightNeighbors(a, getTile(x, 0), true)) {
                    // With columns 1 2 0 3, the single column 0 at place 2 finds its left
                    // neighbour 1 at place 0, so the hint goes from place 2 to place 0.
                    tile1 = getTile(b->CurrentPosition().x, m);
                    tile2 = getTile(x, m);
                    return true;
                }
            // Or its left end needs a neighbour from the right.
            for (int x = a->CurrentPosition().x + 1; x < mWidth; ++x)
                if (isRightNeighbors(getTile(x, 0), b, true)) {
                    tile1 = getTile(a->CurrentPosition().x, m);
                    tile2 = getTile(x, m);
                    return true;
                }
        } else {
            // The same search for rows: b is the group's top tile, a its bottom one, and the hint
            // lies in the middle column.
            TileScript* b = getTile(0, first);
            TileScript* a = getTile(0, last);
            if (!a || !b)
                continue;
            int m = (mWidth - 1) / 2;
            for (int y = b->CurrentPosition().y - 1; y >= 0; --y)
                if (isRightNeighbors(a, getTile(0, y), false)) {
                    tile1 = getTile(m, b->CurrentPosition().y);
                    tile2 = getTile(m, y);
                    return true;
                }
            for (int y = a->CurrentPosition().y + 1; y < mHeight; ++y)
                if (isRightNeighbors(getTile(0, y), b, false)) {
                    tile1 = getTile(m, a->CurrentPosition().y);
                    tile2 = getTile(m, y);
                    return true;
                }
        }
    }
    // On a complete board each direction is one run with no line outside it, so nothing is found
    // and both tiles stay null.
    return false;
}

bool Tessellation::isRightNeighbors(const TileScript* tileA, const TileScript* tileB,
                                    bool horizontal) {
    if (!tileA || !tileB)
        return false;
    IntVec2 step = horizontal ? IntVec2{1, 0} : IntVec2{0, 1};
    // Solved cells must differ by exactly one step along the axis: (1, 0) and (2, 0) match
    // horizontally, (1, 0) and (2, 1) do not. Current places are not checked, so callers choose
    // which tiles to compare.
    return tileB->RightPosition() == tileA->RightPosition() + step;
}

int Tessellation::boundsIndexByLevel(int level, bool boss) {
    if (Game::HardmodeAvailable && Game::Hardmode)
        return 7;
    // A boss picture is four boards of this size, so from level 15 to 36 it is a step smaller.
    if (level < 3)
        return 1;
    if (level <= 7)
        return 2;
    if (level <= 14)
        return 3;
    // Levels count from 0 here. Level 20 gives index 4, or 3 for a boss; level 30 gives 5, or 4
    // for a boss.
    if (level <= 22)
        return boss ? 3 : 4;
    if (level <= 36)
        return boss ? 4 : 5;
    return 6;
}

IntVec2 Tessellation::boundsByLevel(int level, bool boss) {
    // The index is used unchecked, so BoundsArray must keep at least eight entries for the hard
    // mode's 7.
    return BoundsArray[static_cast<size_t>(boundsIndexByLevel(level, boss))];
}

int Tessellation::clampBoundsIndex(int index) {
    int last = static_cast<int>(BoundsArray.size()) - 1;
    if (index >= 0 && index <= last)
        return index;
    // Index -1 becomes 0, and one past the end becomes the last entry.
    int clamped = std::clamp(index, 0, last);
    engine::Log::warning(
        engine::logLine("board size index ", index, " is out of range, using ", clamped));
    return clamped;
}
