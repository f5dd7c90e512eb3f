// Coin bursts and secret bonuses of newly joined seams.
#include "game/level/SeamBursts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/SoundManager.h"
#include "game/level/LayoutShot.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <vector>

using engine::GameObject;
using engine::Vec3;

// Rewards the seams a move has joined, found by comparing the board's layout before and after it.
// Joined seams arrive as solved indexes; each is turned into the tile's current column or row to
// place the effects, and back into a solved index to look up a hidden bonus. A horizontal drag
// joins columns, whose seams run vertically, so the same flag is called horizontal in one method
// and vertical in the other.
int SeamBursts::burstJoined(Tessellation& board, engine::Transform& plane, const LayoutShot& before,
                            bool horizontal, bool boss) {
    const LayoutShot now(board);
    const std::vector<int> joined = now.getDiff(before, horizontal);
    if (joined.empty()) {
        SoundManager::GetInstance().Play(SoundManager::Effect::TileEndTouch);
        return 0;
    }
    const int width = board.Width();
    const auto& tiles = board.Tiles();
    bool first = true;
    int bonuses = 0;
    for (int i : joined) {
        // The seam is named by its left (upper) side's solved index: that tile's solved cell
        // is (i, 0) or (0, i), created at that place in the board's list.
        const size_t index = horizontal ? static_cast<size_t>(i)
                                        : static_cast<size_t>(i) * static_cast<size_t>(width);
        TileScript* tile = index < tiles.size() ? tiles[index].get() : nullptr;
        if (!tile)
            continue;
        const int line = horizontal ? tile->CurrentPosition().x : tile->CurrentPosition().y;
        if (burst(board, plane, horizontal, line, boss))
            ++bonuses;
        // One move plays the coin sound once, however many seams it joined.
        if (first) {
            SoundManager::GetInstance().Play(SoundManager::Effect::TileEndTouchWithCoins);
            first = false;
        }
    }
    return bonuses;
}

bool SeamBursts::burst(Tessellation& board, engine::Transform& plane, bool vertical, int line,
                       bool boss) {
    // The seam between `line` and the next column (row), at the board's edge.
    const Vec3 at =
        vertical
            ? Vec3((board.getTargetPosition(line, 0).x + board.getTargetPosition(line + 1, 0).x) /
                       2.0f,
                   board.Offset().y, 0.0f)
            : Vec3(board.Offset().x,
                   (board.getTargetPosition(0, line).y + board.getTargetPosition(0, line + 1).y) /
                       2.0f,
                   0.0f);
    const char* glowPath =
        vertical
            ? (boss ? "particles/prefabs/GlowDot_Lens2_02" : "particles/prefabs/GlowDot_Lens1_02")
            : (boss ? "particles/prefabs/GlowDot_Lens2_01" : "particles/prefabs/GlowDot_Lens1_01");
    if (GameObject* glow = engine::instantiate(glowPath, &plane)) {
        glow->transform().setLocalPosition(Vec3(at.x, at.y, -0.3f));
        GameObject::destroy(glow, 2.0f);
    }
    bool bonus = false;
    // getTile takes current cells while bonuses are kept by solved index, so the tile's
    // RightPosition translates between the two.
    if (const TileScript* tile = vertical ? board.getTile(line, 0) : board.getTile(0, line)) {
        const int index = vertical ? tile->RightPosition().x : tile->RightPosition().y;
        if (board.hasSecretBonus(index, vertical)) {
            // Taken off at once, so breaking the seam and joining it again finds nothing more.
            board.removeSecretBonus(index, vertical);
            bonus = true;
        }
    }
    if (GameObject* coins = engine::instantiate(
            vertical ? "game/coin_vert_particles_pref" : "game/coin_horz_particles_pref", &plane))
        coins->transform().setLocalPosition(at);
    return bonus;
}
