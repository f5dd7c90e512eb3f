// The special levels of this build: none.
#include "game/level/SpecialModeConfig.h"

#include "game/level/SpecialMode.h"

void SpecialModeConfig::init() {
    // Game::checkInit runs again after a restart; the queue must not fill twice.
    static bool defined = false;
    if (defined)
        return;
    defined = true;
    // A level is defined like this (the path is a main-museum picture's):
    //   SpecialMode::Inst().create("gfx/hokusai_wave").enableTutorial(true)
    //       .moveRestriction(5).enableCameraFlyOut(false).flush();
}
