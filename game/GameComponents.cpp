// The game's component types, registered folder by folder: each folder with components keeps
// their registration, fields included, in its own register...Components() and is called here
// in one line.
#include "game/GameComponents.h"

#include "game/core/CoreGameComponents.h"
#include "game/features/FeaturesComponents.h"
#include "game/features/chests/ChestsComponents.h"
#include "game/features/giftbox/GiftBoxComponents.h"
#include "game/features/shop/ShopComponents.h"
#include "game/gallery/GalleryComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/fx/LevelFxComponents.h"
#include "game/level/hud/HudComponents.h"
#include "game/level/tutorial/TutorialComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/startup/StartupComponents.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/settings/SettingsComponents.h"

void registerGameComponents() {
    registerCoreGameComponents();
    registerUiFrameworkComponents();
    registerLevelComponents();
    registerHudComponents();
    registerLevelFxComponents();
    registerTutorialComponents();
    registerStartupComponents();
    registerServicesComponents();
    registerGalleryComponents();
    registerFeaturesComponents();
    registerShopComponents();
    registerSettingsComponents();
    registerChestsComponents();
    registerGiftBoxComponents();
}
