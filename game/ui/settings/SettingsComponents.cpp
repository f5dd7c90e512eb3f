// The settings folder's component types.
#include "game/ui/settings/SettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/settings/SoundButtonScript.h"
#include "game/ui/settings/StoreReviewScript.h"

// Registers both script components under their class names, which are the strings the registry
// knows them by. Renaming a class must leave its string matching the layouts.
void registerSettingsComponents() {
    engine::ComponentRegistry::add<SoundButtonScript>("SoundButtonScript");
    engine::ComponentRegistry::add<StoreReviewScript>("StoreReviewScript");
}
