// What the simulated services show in place of other companies' ads and games: promotions
// made of the game's own content (a collection's banner, one of its paintings, its title),
// handed over by the game at start-up, since the stand-ins know nothing of its configuration.
// Without any, they show a plain card with the same layout. The texts come from the game too,
// so the stand-ins speak the player's language.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk {

struct HousePromotion {
    std::string headline; // "New in the museum: The Floating World"
    std::string title;    // the painting's title
    std::string subtitle; // its painter
    std::string banner;   // resource path of a wide image ("gfx/banner/banner_hokusai.jpg")
    std::string picture;  // resource path of the painting ("gfx/jpg/hokusai_wave.jpg")
};

class HouseContent {
  public:
    struct Texts {
        std::string close = "Close";
        std::string skip = "Skip";
        std::string visit = "Open the museum";
        std::string ad = "Ad";
        // {0} becomes the seconds left.
        std::string rewardIn = "Reward in {0}";
        std::string rewardEarned = "Reward earned";
        // Shown when the game gave no promotions.
        std::string fallbackHeadline = "New in the museum";
    };

    static void set(std::vector<HousePromotion> promotions, Texts texts);
    static void clear();
    static const Texts& texts();
    // The next promotion in turn; nullptr when the game gave none.
    static const HousePromotion* next();
    static const std::vector<HousePromotion>& promotions();

    // Draws `promotion` (or the plain card) into `parent`, which it fills: the banner strip on
    // top, the painting in a gilt frame, the headline, title and painter below. `compact`
    // leaves out the banner and the painter (the square, the ad banner strip).
    static void drawCard(engine::GameObject* parent, const HousePromotion* promotion,
                         engine::Vec2 size, bool compact);

    // "Reward in {0}" with the number put in.
    static std::string format(const std::string& pattern, int value);

    // The palette of the game's windows (docs/art.md), for the stand-ins' own pieces.
    static engine::Color paper() { return {0.973f, 0.941f, 0.871f, 1.0f}; }
    static engine::Color ink() { return {0.29f, 0.204f, 0.149f, 1.0f}; }
    static engine::Color inkSoft() { return {0.49f, 0.4f, 0.314f, 1.0f}; }
    static engine::Color wine() { return {0.557f, 0.133f, 0.188f, 1.0f}; }
    static engine::Color wineDeep() { return {0.353f, 0.063f, 0.098f, 1.0f}; }
    static engine::Color gold() { return {0.863f, 0.667f, 0.282f, 1.0f}; }
};

} // namespace sdk
