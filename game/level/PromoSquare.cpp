// When and where the level shows the publisher's cross-promotion square.
#include "game/level/PromoSquare.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/level/GameScript.h"
#include "game/level/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Measures the picture and the promotion square in screen pixels and lets the square stay only
// while the two are apart. The show sequence measures the boards anew each frame until they hold
// still or the wait times out, tests for overlap, has the game show the square, and goes on
// testing until the picture comes under it or either object is gone. The boards' rectangle is the
// smallest one round all their corners, frame margin included: a picture 10 wide counts with a
// half width of 5.8.
Rect PromoSquare::boardOnScreen(GameScript& level) {
    const engine::Camera* camera = level.Camera();
    const engine::Collider* plane = level.BackPlaneCollider();
    if (!camera || !plane || level.Tessellations().empty())
        return {};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& board : level.Tessellations()) {
        const Vec2 c = board->Center();
        const Vec2 half = board->PictureBounds() * (0.5f + FRAME_MARGIN);
        for (const Vec2 corner :
             {Vec2(c.x - half.x, c.y - half.y), Vec2(c.x + half.x, c.y - half.y),
              Vec2(c.x - half.x, c.y + half.y), Vec2(c.x + half.x, c.y + half.y)}) {
            const Vec3 world = plane->transform().transformPoint(Vec3(corner, 0.0f));
            const Vec3 screen = camera->worldToScreenPoint(world);
            minX = std::min(minX, screen.x);
            maxX = std::max(maxX, screen.x);
            minY = std::min(minY, screen.y);
            maxY = std::max(maxY, screen.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect PromoSquare::screenRect(const engine::RectTransform& rect) {
    Vec3 corners[4];
    rect.worldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool PromoSquare::overlaps(const Rect& a, const Rect& b) {
    // An empty rectangle overlaps nothing, so a level without a camera or boards does not block
    // the square.
    if (a.width <= 0.0f || a.height <= 0.0f || b.width <= 0.0f || b.height <= 0.0f)
        return false;
    // The comparisons are strict: rectangles that only share an edge, one ending at x = 10 and one
    // starting there, do not overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

engine::Task PromoSquare::show(engine::Ref<GameScript> level,
                               engine::Ref<engine::RectTransform> rect) {
    // The reward comes while the camera still flies out: the picture shrinks towards its
    // place for a moment longer, and a square shown now would sit on it.
    Rect last;
    int still = 0;
    float waited = 0.0f;
    while (still < SETTLE_FRAMES && waited < SETTLE_TIMEOUT) {
        co_await engine::nextFrame();
        // Either object may be destroyed while the sequence is suspended, so both are checked
        // again after each wait.
        if (!level || !rect)
            co_return;
        // Unscaled time lets the timeout run out even while the game's time scale is 0.
        waited += engine::Time::unscaledDeltaTime();
        const Rect now = boardOnScreen(*level);
        const bool moved = std::abs(now.x - last.x) > SETTLE_PIXELS ||
                           std::abs(now.y - last.y) > SETTLE_PIXELS ||
                           std::abs(now.xMax() - last.xMax()) > SETTLE_PIXELS ||
                           std::abs(now.yMax() - last.yMax()) > SETTLE_PIXELS;
        // One moving frame starts the count over, since the still frames must follow each other
        // without a gap.
        still = moved ? 0 : still + 1;
        last = now;
    }
    // The gift box's present took the screen meanwhile.
    if (!level || !rect || level->SquareForbidden())
        co_return;
    const Rect square = screenRect(*rect);
    // The board is measured afresh, because after a timeout the picture may still be moving.
    if (overlaps(square, boardOnScreen(*level))) {
        engine::Log::info("cross-promo: no room beside the picture; the square is not shown");
        co_return;
    }
    Game::showSquare(square.x, square.y, square.width, square.height);
    // The picture can still move (a window resized, the safe area changed): it stays clear.
    while (level && rect) {
        co_await engine::nextFrame();
        if (!level || !rect)
            co_return;
        if (overlaps(screenRect(*rect), boardOnScreen(*level))) {
            Game::removeSquare();
            co_return;
        }
    }
}
