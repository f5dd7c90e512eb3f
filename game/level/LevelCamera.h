// The level's camera: its animator triggers, the fit of the field of view (perspective) or of
// the current board to the HUD's game area (flat), the flights to and from a boss picture's
// boards, and screen points cast onto the board plane.
#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Animator;
}

class GameScript;

class LevelCamera {
  public:
    static constexpr float RAYCAST_DISTANCE = 1000.0f;
    static constexpr float BOSS_ZOOM_Z = -13.2f;
    // Screen pixels kept free between a zoomed board and the HUD or the screen's edge.
    static constexpr float HUD_MARGIN = 12.0f;

    explicit LevelCamera(GameScript& level) : mLevel(level) {}

    engine::Animator* animator() const;
    void trigger(const char* name);
    void updateZoom();
    // The camera flies to the current board, which it shows whole below the HUD; the other
    // boards are dimmed.
    void zoomInTessellation();
    void zoomOutTessellation();
    void enableChromaKey(bool chromaKey);
    std::optional<engine::Vec3> hitBackPlane(engine::Vec2 pos) const;

    // The perspective camera's vertical field of view for a screen aspect (width / height).
    static float fieldOfViewForAspect(float aspect);
    // Where, in the board plane's frame, a camera facing the plane squarely stands to show a
    // board (its centre and size) between the screen heights `bottom` and `top` (fractions of
    // the screen from its bottom) and within the screen's width: no nearer than the usual
    // zoom, and as near the screen's middle as that band allows.
    static engine::Vec3 bossZoomPoint(engine::Vec2 centre, engine::Vec2 size,
                                      float fieldOfViewDegrees, float aspect, float bottom,
                                      float top);

  private:
    GameScript& mLevel;
};
