// The meter's and the daily missions' component types.
#include "game/features/FeaturesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/features/missions/DailyMissionItemScript.h"
#include "game/features/missions/DailyMissionTimerScript.h"
#include "game/features/rvmeter/RvMeterRewardItem.h"
#include "game/features/rvmeter/RvMeterScript.h"

using engine::ComponentRegistry;

// Registers four component types, each under a string equal to its class name. The strings are
// lookup keys, so renaming a class without keeping its string would break whatever asks the
// registry for the old name.
void registerFeaturesComponents() {
    ComponentRegistry::add<RvMeterScript>("RvMeterScript");
    ComponentRegistry::add<RvMeterRewardItem>("RvMeterRewardItem");
    ComponentRegistry::add<DailyMissionItemScript>("DailyMissionItemScript");
    ComponentRegistry::add<DailyMissionTimerScript>("DailyMissionTimerScript");
}
