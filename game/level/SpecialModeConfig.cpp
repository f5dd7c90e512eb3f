// The special levels of this build: none.
#include "game/level/SpecialModeConfig.h"

#include "game/level/SpecialMode.h"

void SpecialModeConfig::init() {
    // Every load (a restart loads again) asks for the levels; the queue must not fill twice.
    if (!SpecialMode::Inst().beginDefinition())
        return;
    // A level is defined like this (the path is a main-museum picture's):
    //   SpecialMode::Inst().create("gfx/hokusai_wave").enableTutorial(true)
    //       .moveRestriction(5).enableCameraFlyOut(false).flush();
}
