// When and where the level shows the publisher's cross-promotion square: beside the finished
// picture once the camera has stopped moving, never over the picture, and gone as soon as the
// picture would come under it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class RectTransform;
}

class GameScript;

class PromoSquare {
  public:
    // The boards' pictures and their frame on the screen (pixels, origin bottom-left), as one
    // rectangle; empty when the level has no board or no camera.
    static engine::Rect boardOnScreen(GameScript& level);
    // The rectangle's screen pixels (its world corners: a canvas's world space is the screen).
    static engine::Rect screenRect(const engine::RectTransform& rect);
    static bool overlaps(const engine::Rect& a, const engine::Rect& b);

    // A sequence for the level to run: waits until the picture has settled (at most
    // SETTLE_TIMEOUT seconds), shows the square inside `rect` when it is clear of the picture,
    // and takes it away if the picture later moves under it.
    static engine::Task show(engine::Ref<GameScript> level,
                             engine::Ref<engine::RectTransform> rect);

    // The picture counts as settled when no corner moved more than this many pixels over
    // SETTLE_FRAMES frames in a row.
    static constexpr float SETTLE_PIXELS = 0.5f;
    static constexpr int SETTLE_FRAMES = 6;
    static constexpr float SETTLE_TIMEOUT = 4.0f;
    // The gilt frame and its shadow around the finished picture, as a share of its width.
    static constexpr float FRAME_MARGIN = 0.08f;
};
