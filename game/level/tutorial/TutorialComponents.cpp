// The tutorial components have no template fields: they find their children by name.
#include "game/level/tutorial/TutorialComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/tutorial/PointerScript.h"
#include "game/level/tutorial/PromohandScript.h"

void registerTutorialComponents() {
    engine::ComponentRegistry::add<PointerScript>("PointerScript");
    engine::ComponentRegistry::add<PromohandScript>("PromohandScript");
}
