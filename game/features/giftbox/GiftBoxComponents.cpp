// The gift box's component types and the fields its templates may set.
#include "game/features/giftbox/GiftBoxComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/features/giftbox/GiftBoxScript.h"
#include "game/features/giftbox/PictureGiftIconScript.h"

using engine::ComponentRegistry;

void registerGiftBoxComponents() {
    ComponentRegistry::add<GiftBoxScript>("GiftBoxScript");
    ComponentRegistry::add<PictureGiftIconScript>("PictureGiftIconScript");
}
