// The services' component types and the fields scene files may set on them.
#include "game/services/ServicesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AbTestAnalytics.h"

using engine::ComponentRegistry;

// Registers AbTestAnalytics as a component under that name and ties its settings to text keys
// through member pointers. Scene files refer to the keys, so a member can be renamed freely, but
// changing a key means changing the scenes that set it.
void registerServicesComponents() {
    ComponentRegistry::add<AbTestAnalytics>("AbTestAnalytics")
        .field("enableAbTest", &AbTestAnalytics::mEnableAbTest)
        .field("abTestName", &AbTestAnalytics::mAbTestName)
        .field("abTestGroup0Name", &AbTestAnalytics::mAbTestGroup0Name)
        .field("abTestGroup1Name", &AbTestAnalytics::mAbTestGroup1Name)
        .field("abTestGroup2Name", &AbTestAnalytics::mAbTestGroup2Name)
        .field("remoteConfigTimeout", &AbTestAnalytics::mRemoteConfigTimeout);
}
