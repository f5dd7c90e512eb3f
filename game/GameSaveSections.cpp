// The features that keep a section of the save file, in the order their elements are written.
#include "game/core/SaveSections.h"
#include "game/features/missions/DailyMission.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/level/SpecialMode.h"

void registerSaveSections() {
    DailyMission::registerSaveSection();
    RvMeter::registerSaveSection();
    SpecialMode::registerSaveSection();
}
