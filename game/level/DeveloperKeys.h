// The level's developer keys on a desktop: complete the level (F1), the promo hand (F2, keypad
// plus and minus), the HUD on and off (F4), the museum's progress one picture on or back (page
// down and up), and the camera's zoom (mouse wheel). Only the first matching key of the list
// acts in a frame.
#pragma once

class GameScript;

class DeveloperKeys {
  public:
    static void update(GameScript& level);
};
