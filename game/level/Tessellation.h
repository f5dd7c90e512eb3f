// One board of a level: a grid of tiles over part of a picture. It knows the grid's geometry
// on the board plane, which tile stands in which cell, how to shuffle the grid, whether the
// picture is whole, and where a hint for the tutorial pointer lies. Its state is always a
// permutation of whole rows times a permutation of whole columns of the solved picture.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/IntVec2.h"

#include <array>
#include <optional>
#include <vector>

class TileScript;
class DisabledObjectScript;

class Tessellation {
  public:
    // A hidden seam that pays a bonus when the player first joins it. Horizontal names the seam
    // between solved columns Position and Position + 1, otherwise between solved rows.
    struct SecretBonus {
        int Position = 0;
        bool Horizontal = false;
        bool operator==(const SecretBonus&) const = default;
    };

    // A maximal run of correctly joined columns (Horizontal) or rows, by current index.
    struct TutorGroup {
        int Position = 0;
        int Length = 0;
        bool Horizontal = false;
        bool operator==(const TutorGroup&) const = default;
    };

    // Grid sizes, columns x rows, from the smallest (only ever forced) to hard mode.
    static constexpr std::array<IntVec2, 8> BoundsArray{
        IntVec2{2, 3},  IntVec2{3, 4},  IntVec2{4, 7},   IntVec2{5, 9},
        IntVec2{6, 11}, IntVec2{8, 14}, IntVec2{10, 18}, IntVec2{12, 21}};

    Tessellation(engine::Vec2 offset, engine::Vec2 gameBounds, float pictureAspect, int width,
                 int height, engine::Rect sourceRect);

    engine::Vec2 Offset() const { return mOffset; }
    engine::Rect SourceRect() const { return mSourceRect; }
    engine::Vec2 LeftTop() const { return mLeftTop; }
    engine::Vec2 CellSize() const { return mCellSize; }
    engine::Vec2 GameBounds() const { return mGameBounds; }
    float PictureAspect() const { return mPictureAspect; }
    engine::Vec2 PictureBounds() const { return mPictureBounds; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Row-major in creation order: row 0 columns 0..Width-1, then row 1, ...
    std::vector<engine::Ref<TileScript>>& Tiles() { return mTiles; }
    const std::vector<engine::Ref<TileScript>>& Tiles() const { return mTiles; }
    TileScript* SecretKeyTile() const { return mSecretKeyTile.get(); }
    void setSecretKeyTile(TileScript* tile);
    const std::vector<SecretBonus>& SecretBonuses() const { return mSecretBonuses; }
    DisabledObjectScript* DisabledObject() const { return mDisabledObject.get(); }
    void setDisabledObject(DisabledObjectScript* overlay);

    // Where a tile rests in that cell.
    engine::Vec3 getTargetPosition(int cellX, int cellY) const;
    engine::Vec2 Center() const;
    // The cell under a board-plane point. Truncation toward zero lets a point less than a cell
    // left of or above the grid still land in column 0 or row 0.
    std::optional<IntVec2> hitCell(engine::Vec2 pos) const;
    TileScript* getTile(int currentX, int currentY) const;

    void swapRow(int row1, int row2);
    void swapCol(int col1, int col2);
    // Once, on a solved board. `level` is the player's TotalProgress.
    void shuffle(int level);
    // Leaves no two neighbouring rows and no two neighbouring columns in solved order.
    void randomShuffle();

    void initSecretBonuses(int level);
    bool hasSecretBonus(int position, bool horizontal) const;
    void removeSecretBonus(int position, bool horizontal);

    void updatePositions();
    void finishFlight();
    bool hasFlying() const;

    bool isComplete() const;
    bool isComplete(bool horizontal) const;
    // Joined seams along row 0 and column 0 over all seams: 1 when whole, 0 when no two
    // neighbours are joined.
    float calcProgress() const;

    // Every column (or row) exactly once, as maximal runs of joined neighbours, longest first;
    // a run longer than maxGroup ranks as a single line.
    std::vector<TutorGroup> getLongestGroup(bool horizontal, int maxGroup, int& longestGroupPos,
                                            int& longestGroupLength) const;
    // A drag that joins some group to a missing neighbour: moving tile1's line to where tile2's
    // is. False, with both none, when the board is whole.
    bool findTutorStep2(int maxGroup, TileScript*& tile1, TileScript*& tile2) const;

    static bool isRightNeighbors(const TileScript* tileA, const TileScript* tileB, bool horizontal);
    // `level` is the player's TotalProgress.
    static int boundsIndexByLevel(int level, bool boss);
    static IntVec2 boundsByLevel(int level, bool boss);
    // A forced size index (developer panel, special levels) is kept inside the table.
    static int clampBoundsIndex(int index);
    static IntVec2 boundsAt(int index) { return BoundsArray[clampBoundsIndex(index)]; }

  private:
    engine::Vec2 mOffset;
    engine::Rect mSourceRect;
    engine::Vec2 mLeftTop;
    engine::Vec2 mCellSize;
    engine::Vec2 mGameBounds;
    float mPictureAspect = 1.0f;
    engine::Vec2 mPictureBounds;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<engine::Ref<TileScript>> mTiles;
    engine::Ref<TileScript> mSecretKeyTile;
    std::vector<SecretBonus> mSecretBonuses;
    engine::Ref<DisabledObjectScript> mDisabledObject;
};
