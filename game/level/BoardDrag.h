// One finger's drag over a board of tiles: the tile it went down on, the block of whole columns
// or rows it picked up (with the lines already joined to it), the block following the finger
// and kept on the board, the lines it passes hopping to the other side by the move rule of
// `Board`, and the landing. The level controller decides when a drag may start and what a
// finished move counts for; this only moves tiles.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/IntVec2.h"
#include "game/level/LayoutShot.h"

#include <cstdint>
#include <optional>
#include <vector>

class Tessellation;
class TileScript;

class BoardDrag {
  public:
    enum class DragMode : int32_t { None = 0, Horizontal = 1, Vertical = 2 };

    // A finger must travel this far on the board plane (a board is 5.61 wide) to start a drag.
    static constexpr float DRAG_THRESHOLD = 0.1f;
    // Dragged tiles float this far towards the camera.
    static constexpr float DRAG_LIFT = -0.25f;
    static constexpr int TILE_SORTING_ORDER = 10;
    static constexpr int DRAG_SORTING_ORDER = 100;

    TileScript* FocusedTile() const { return mFocusedTile.get(); }
    engine::Vec3 FocusedInitialPosition() const { return mFocusedInitialPosition; }
    DragMode CurrentDragMode() const { return mCurrentDragMode; }
    bool dragging() const { return mCurrentDragMode != DragMode::None; }
    // The picked-up tiles; empty when nothing is captured.
    const std::vector<engine::Ref<TileScript>>& Captured() const { return mCaptured; }
    IntVec2 CapturedLT() const { return mCapturedLT; }
    IntVec2 CapturedRB() const { return mCapturedRB; }
    // The board as it was when the drag started.
    const ::LayoutShot* LayoutShot() const { return mLayoutShot ? &*mLayoutShot : nullptr; }
    void dropLayoutShot() { mLayoutShot.reset(); }

    // The axis a finger's travel (dx, dy) on the board plane starts a drag along; None while it
    // is below the threshold. Lines that are all in order cannot be dragged.
    static DragMode chooseMode(const Tessellation& board, float dx, float dy);

    // Touch-down: the tile under the board point (none off the board) becomes the focus.
    void focus(const Tessellation& board, std::optional<engine::Vec3> point);
    // The drag starts along `mode`: the block is picked up and the board's layout noted.
    void begin(const Tessellation& board, DragMode mode, bool hard);
    // The block follows the finger's travel (dx, dy) and, when the focused tile crosses into
    // another cell, is moved there while staying whole on the board.
    void follow(const Tessellation& board, float dx, float dy);
    // In hard mode only the focused line is picked up.
    void capture(const Tessellation& board, bool horizontal, bool hard);
    void updateCapturedBounds();

    // A move ends: the block flies straight to its cells.
    void land();
    // The gesture is over: the block drops back to the board's sorting order and the focus is
    // forgotten (the layout stays for the seams the move joined).
    void release();
    // Drops the drag whatever overtook it: the block lands and everything is forgotten.
    void settle();

  private:
    void clear();

    engine::Ref<TileScript> mFocusedTile;
    std::vector<engine::Ref<TileScript>> mCaptured;
    engine::Vec3 mFocusedInitialPosition;
    DragMode mCurrentDragMode = DragMode::None;
    IntVec2 mCapturedLT;
    IntVec2 mCapturedRB;
    std::optional<::LayoutShot> mLayoutShot;
};
