/*
 * Registers the shop's four components under their type names, so that they can be looked up by
 * string; the function has to run before anything relies on those names.
 */
#include "game/features/shop/ShopComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/features/shop/ShopScript.h"
#include "game/features/shop/ShopUI.h"
#include "game/features/shop/ShopUITutorial.h"
#include "game/features/shop/UpgradeButtonScript.h"

using engine::ComponentRegistry;

void registerShopComponents() {
    ComponentRegistry::add<ShopScript>("ShopScript");
    ComponentRegistry::add<ShopUI>("ShopUI");
    ComponentRegistry::add<ShopUITutorial>("ShopUITutorial");
    ComponentRegistry::add<UpgradeButtonScript>("UpgradeButtonScript");
}
