// The level waits for its painting: in the browser game a collection's paintings come in a
// package of their own, and a level may start before its package is in. Until the painting is
// there the level shows the loading look (PictureLoadingScript) instead of a board; once it
// arrives the board is built and flies in as always. A fetch that fails says so and offers a
// retry; a painting that nothing will bring (the desktop, a package without it) is played
// with the placeholder picture at once, as a missing image always was.
#pragma once

#include "engine/core/Sequence.h"

class PictureArrival {
  public:
    // Runs on the level controller's sequence, before the board is built.
    static engine::Task untilReady();
    // Whether the current picture can be built now (no wait at all).
    static bool ready();
};
