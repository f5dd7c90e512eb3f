// Hands the simulated services the game's own promotions: one per collection of the main
// museum (its banner, its first painting, "New in the museum: <collection>"), in the player's
// language, so a stand-in ad or promotion looks like the museum's own poster.
#pragma once

class HousePromotions {
  public:
    // After the configuration and the language are loaded.
    static void install();
};
