// Where the game's scripted special levels are defined, with SpecialMode::create(...), the
// builder's setters and flush(). The game ships none, so the special mode stays off.
#pragma once

class SpecialModeConfig {
  public:
    // Defines the levels; runs once per process, before the save file is read.
    static void init();
};
