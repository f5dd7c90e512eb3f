/*
 * Drives the shop scene in two steps. onCreate() counts the visit, finds the picture and creates
 * the ShopUI object, and start() then draws the picture and triggers its swing. ShopUI calls back
 * into redrawPicture() after a frame is applied.
 */
#include "game/features/shop/ShopScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/shop/ShopUI.h"
#include "game/gallery/GalleryPictureScript.h"

void ShopScript::onCreate() {
    Game::checkInit();
    Game::User().incEnterShopCount();
    engine::GameObject* picture = engine::GameObject::findInScene(PICTURE);
    GalleryPicture = picture ? picture->getComponent<GalleryPictureScript>() : nullptr;
    if (!GalleryPicture)
        engine::Log::warning(std::string("shop: no picture at ") + PICTURE);
    engine::GameObject* ui = engine::GameObject::create("shopui");
    ShopUI& shopUi = ui->addComponent<ShopUI>();
    // The back link lets the interface ask for a redraw once the player applies a frame.
    shopUi.setShopScript(this);
    UI = &shopUi;
}

void ShopScript::start() {
    redrawPicture();
    if (GalleryPictureScript* picture = GalleryPicture.get())
        if (auto* animator = picture->gameObject().getComponent<engine::Animator>())
            animator->setTrigger(SWING_TRIGGER);
}

void ShopScript::redrawPicture() {
    // Does nothing when the scene had no picture, which onCreate() only warns about.
    if (GalleryPictureScript* picture = GalleryPicture.get())
        picture->setPictureDesc(Game::CurrentPictureDesc(), false, false, false);
}
