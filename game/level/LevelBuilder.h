// Builds a level's boards from the current picture: the picture cropped to the easel's frame
// (or a placeholder when its image is missing), the grid size for the player's level, one
// board or a boss picture's four, each filled with tiles, shuffled and given its secret
// bonuses; then the secret key on a tile and the texture of the gift's secret picture.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/level/IntVec2.h"
#include "game/level/Tessellation.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Texture;
class Transform;
} // namespace engine

class TileScript;

class LevelBuilder {
  public:
    using Boards = std::vector<std::unique_ptr<Tessellation>>;

    static constexpr float GAME_BOUNDS_X = 5.6111107f;
    static constexpr float GAME_BOUNDS_Y = 10.0f;
    // The easel's frame is 404 x 720: every picture is cropped to that aspect.
    static constexpr float PICTURE_ASPECT = 0.5611111f;
    static constexpr float FRAME_WIDTH = 404.0f;
    static constexpr float FRAME_HEIGHT = 720.0f;
    static constexpr float BOSS_OFFSET_X = 2.8055553f;
    static constexpr float BOSS_OFFSET_Y = 10.0f;
    static constexpr int BOSS_BOARDS = 4;
    static constexpr int KEY_COUNT_FOR_CHESTS = 3;

    // The back plane moves to the room's easel ("location"/"spot"), and the room's background
    // takes the material of a special level, the secret museum or an event collection.
    static void placeBackPlane(engine::GameObject* location, engine::Collider* plane);
    // The current picture's boards with their tiles under `plane`, shuffled for the player's
    // level. `customTexture` replaces the picture's own image when set.
    static Boards build(engine::Transform& plane, std::shared_ptr<engine::Texture> customTexture);
    // Puts the secret key on a random tile of a one-board level when this picture still has
    // one to give.
    static void placeSecretKey(Boards& boards);
    // The tiles fly from above onto their cells, turning and growing, in two seconds (one on a
    // flat camera); the start sound plays halfway.
    static engine::Task flyTilesIn(std::vector<engine::Ref<TileScript>> tiles, engine::Vec2 bounds,
                                   bool orthographic, bool boss);
    // The secret picture this level's gift would open, when the gift is one; none otherwise.
    static std::shared_ptr<engine::Texture> giftIconTexture();

    // The part of a w x h texture that fills the 404 : 720 frame, centred (x, y from the top).
    static engine::Rect cropRect(int textureWidth, int textureHeight);
    // The grid size of this level: the player's level, a forced index, or a special level's.
    static IntVec2 levelBounds(int totalProgress, bool boss, int customBounds,
                               int specialCustomBounds);
    // A stand-in picture when the picture's image is missing or damaged: soft gradients, so
    // every cell still differs from its neighbours and the level stays playable.
    static std::shared_ptr<engine::Texture> placeholderTexture();
};
