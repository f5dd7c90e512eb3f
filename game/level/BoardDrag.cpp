// Capture, following, the block kept on the board, and the landing of a drag.
#include "game/level/BoardDrag.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "game/level/Board.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

// Turns a finger's drag into moves of a block of tiles. focus() remembers the tile under the
// finger, begin() captures and raises its block, and follow() places the block and reorders the
// board when it crosses into other cells. The drag ends with land() followed by release(), or with
// settle() alone. These steps share the focused tile, the captured tiles and their bounds, so
// focus() must precede begin(), and land() must precede release(), which empties the list.
BoardDrag::DragMode BoardDrag::chooseMode(const Tessellation& board, float dx, float dy) {
    // The longer distance picks the axis, and a tie goes to horizontal. When isComplete(false)
    // holds, even a mostly vertical drag falls through to the test below, where dx alone decides.
    if (std::abs(dy) > std::abs(dx) && !board.isComplete(false))
        return std::abs(dy) > DRAG_THRESHOLD ? DragMode::Vertical : DragMode::None;
    if (std::abs(dx) <= DRAG_THRESHOLD || board.isComplete(true))
        return DragMode::None;
    return DragMode::Horizontal;
}

void BoardDrag::focus(const Tessellation& board, std::optional<Vec3> point) {
    std::optional<IntVec2> cell;
    if (point)
        cell = board.hitCell(Vec2(point->x, point->y));
    // A missing point or one off the board clears the focus, and capture() then picks up nothing.
    mFocusedTile = cell ? board.getTile(cell->x, cell->y) : nullptr;
    // follow() adds dx and dy to this position, so they are distances from the start of the drag,
    // not from the last frame.
    if (TileScript* tile = mFocusedTile.get())
        mFocusedInitialPosition = tile->transform().localPosition();
}

void BoardDrag::begin(const Tessellation& board, DragMode mode, bool hard) {
    mCurrentDragMode = mode;
    // The order matters: the bounds are computed from the tiles that capture() collects.
    capture(board, mode == DragMode::Horizontal, hard);
    updateCapturedBounds();
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get())
            tile->setSortingOrder(DRAG_SORTING_ORDER);
    mLayoutShot.emplace(board);
}

void BoardDrag::follow(const Tessellation& board, float dx, float dy) {
    TileScript* focused = mFocusedTile.get();
    if (!focused || !dragging())
        return;
    // The focused tile's resting place. Offsets within the block are measured from it and stay the
    // same when the whole block changes cells, so the block does not jump under the finger.
    const Vec3 f =
        board.getTargetPosition(focused->CurrentPosition().x, focused->CurrentPosition().y);
    const bool horizontal = mCurrentDragMode == DragMode::Horizontal;
    for (const auto& ref : mCaptured) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        const Vec3 t =
            board.getTargetPosition(tile->CurrentPosition().x, tile->CurrentPosition().y);
        const Vec3 local = tile->transform().localPosition();
        // Only the coordinate along the drag changes. A tile resting 80 right of the focused one,
        // with a start of 100 and dx of 30, goes to 80 + 30 + 100 = 210.
        if (horizontal)
            tile->transform().setLocalPosition(
                Vec3(t.x - f.x + dx + mFocusedInitialPosition.x, local.y, DRAG_LIFT));
        else
            tile->transform().setLocalPosition(
                Vec3(local.x, t.y - f.y + dy + mFocusedInitialPosition.y, DRAG_LIFT));
    }

    const Vec3 focusedLocal = focused->transform().localPosition();
    // The focused tile's own place, not the finger's, decides the cell. Off the board the block
    // keeps its last cells.
    const std::optional<IntVec2> c = board.hitCell(Vec2(focusedLocal.x, focusedLocal.y));
    if (!c)
        return;
    // The whole block stays on the board: the focused line may go only as far as the block's
    // far edge allows.
    const IntVec2 fp = focused->CurrentPosition();
    // On a board 6 wide with columns 1 to 3 captured and the focus on 2, tx stays within 1 to 4. A
    // hit on column 5 becomes 4, a shift of 2, and the block lands on 3 to 5. The inner max keeps
    // the upper bound from falling below the lower, which clamp requires.
    const int tx =
        std::clamp(c->x, fp.x - mCapturedLT.x,
                   std::max(fp.x - mCapturedLT.x, board.Width() - 1 - (mCapturedRB.x - fp.x)));
    const int ty =
        std::clamp(c->y, fp.y - mCapturedLT.y,
                   std::max(fp.y - mCapturedLT.y, board.Height() - 1 - (mCapturedRB.y - fp.y)));
    const int shift = horizontal ? tx - fp.x : ty - fp.y;
    if (shift == 0)
        return;

    // Several cells crossed in one frame are one move of the block.
    const int first = horizontal ? mCapturedLT.x : mCapturedLT.y;
    const int last = horizontal ? mCapturedRB.x : mCapturedRB.y;
    const Move move{horizontal, first, last - first + 1, first + shift};
    // The board is read from the tiles afresh, so their cells remain the one stored state. A
    // refused move returns before any tile has changed.
    std::optional<Board> after = Board::of(board);
    const bool applied = after && after->apply(move);
    FRESCO_ASSERT(applied, "a clamped block always fits its board");
    if (!applied)
        return;
    for (const auto& ref : board.Tiles()) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        const IntVec2 now = tile->CurrentPosition();
        // A tile is found again by its solved cell, which a move never changes. The test below
        // compares its old line with the block's old lines, so both must predate the update.
        const IntVec2 next = after->cellOf(tile->RightPosition());
        const int line = horizontal ? now.x : now.y;
        if (line >= first && line <= last) {
            // The block itself follows the finger; only its cells change.
            tile->setCurrentPosition(next);
        } else if (!(next == now)) {
            // A passed line hops over from where it rests.
            tile->finishFlight();
            tile->setCurrentPosition(next);
            tile->flyHome(true);
        }
    }
    // The next call clamps against these bounds, so they have to follow the block to its new
    // cells.
    updateCapturedBounds();
}

void BoardDrag::capture(const Tessellation& board, bool horizontal, bool hard) {
    mCaptured.clear();
    TileScript* focused = mFocusedTile.get();
    if (!focused)
        return;
    const IntVec2 f = focused->CurrentPosition();
    // The focused line is captured in any case; with hard set it is the only one.
    std::vector<int> lines{horizontal ? f.x : f.y};
    const int count = horizontal ? board.Width() : board.Height();
    // Neighbours are tested only along the focused tile's own row or column, which stands for
    // whole lines.
    auto at = [&](int i) { return horizontal ? board.getTile(i, f.y) : board.getTile(f.x, i); };
    if (!hard) {
        const TileScript* previous = focused;
        for (int i = (horizontal ? f.x : f.y) + 1; i < count; ++i) {
            const TileScript* tile = at(i);
            if (!tile || !Tessellation::isRightNeighbors(previous, tile, horizontal))
                break;
            lines.push_back(i);
            previous = tile;
        }
        previous = focused;
        for (int i = (horizontal ? f.x : f.y) - 1; i >= 0; --i) {
            const TileScript* tile = at(i);
            // The arguments swap places going down, so the tile on the lower line still comes
            // first.
            if (!tile || !Tessellation::isRightNeighbors(tile, previous, horizontal))
                break;
            lines.push_back(i);
            previous = tile;
        }
    }
    // Tiles by line, so every captured line is picked up whole.
    const int across = horizontal ? board.Height() : board.Width();
    std::vector<std::vector<TileScript*>> byLine(static_cast<size_t>(count));
    for (const auto& ref : board.Tiles())
        if (TileScript* tile = ref.get()) {
            const int line = horizontal ? tile->CurrentPosition().x : tile->CurrentPosition().y;
            if (line >= 0 && line < count)
                byLine[static_cast<size_t>(line)].push_back(tile);
        }
    mCaptured.reserve(lines.size() * static_cast<size_t>(across));
    for (int line : lines) {
        std::vector<TileScript*>& tiles = byLine[static_cast<size_t>(line)];
        // Sorting across the line makes the captured order independent of the order in which the
        // board lists its tiles.
        std::sort(tiles.begin(), tiles.end(), [horizontal](TileScript* a, TileScript* b) {
            return horizontal ? a->CurrentPosition().y < b->CurrentPosition().y
                              : a->CurrentPosition().x < b->CurrentPosition().x;
        });
        for (TileScript* tile : tiles) {
            // A tile still landing from the last move is picked up from its cell.
            tile->finishFlight();
            mCaptured.push_back(tile);
        }
    }
}

void BoardDrag::updateCapturedBounds() {
    mCapturedLT = {};
    mCapturedRB = {};
    bool first = true;
    for (const auto& ref : mCaptured) {
        const TileScript* tile = ref.get();
        if (!tile)
            continue;
        const IntVec2 p = tile->CurrentPosition();
        // The first tile sets both corners, because comparing with the reset values could stretch
        // the block beyond its tiles. With nothing captured the reset values remain.
        if (first) {
            mCapturedLT = mCapturedRB = p;
            first = false;
            continue;
        }
        mCapturedLT = {std::min(mCapturedLT.x, p.x), std::min(mCapturedLT.y, p.y)};
        mCapturedRB = {std::max(mCapturedRB.x, p.x), std::max(mCapturedRB.y, p.y)};
    }
}

// The tiles stay captured and keep their raised sorting order while they fly, until release().
void BoardDrag::land() {
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get())
            tile->flyHome(false);
}

// Leaves mLayoutShot in place, unlike settle().
void BoardDrag::release() {
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get())
            tile->setSortingOrder(TILE_SORTING_ORDER);
    clear();
}

// Ends a drag in one call: the flights start, the sorting order drops at once and the layout shot
// is discarded.
void BoardDrag::settle() {
    for (const auto& ref : mCaptured)
        if (TileScript* tile = ref.get()) {
            tile->flyHome(false);
            tile->setSortingOrder(TILE_SORTING_ORDER);
        }
    clear();
    mLayoutShot.reset();
}

// Emptying the list does not move tiles or restore their sorting order, so callers do that first.
void BoardDrag::clear() {
    mCaptured.clear();
    mCapturedLT = {};
    mCapturedRB = {};
    mFocusedTile = nullptr;
    mCurrentDragMode = DragMode::None;
}
