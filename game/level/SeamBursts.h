// The reward of a move: every seam it newly joined bursts with a glow and coins on the back
// plane, and a hidden secret bonus on such a seam is found (each one only once, since it is
// taken off the board). A move that joined nothing just lands with its own sound.
#pragma once

class LayoutShot;
class Tessellation;

namespace engine {
class Transform;
}

class SeamBursts {
  public:
    // The seams joined since `before` along the drag's axis; answers the bonuses found.
    static int burstJoined(Tessellation& board, engine::Transform& plane, const LayoutShot& before,
                           bool horizontal, bool boss);
    // The burst of the seam after current column (vertical) or row `line`; answers whether
    // it held a secret bonus.
    static bool burst(Tessellation& board, engine::Transform& plane, bool vertical, int line,
                      bool boss);
};
