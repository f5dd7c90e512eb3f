// The secret painting notice: the picture's image, and OK goes straight to its level.
#include "game/features/rvmeter/RvSecretPaintingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/core/TextureLoader.h"

#include <algorithm>

RvSecretPaintingWindow::RvSecretPaintingWindow(const Config::PictureDesc* pictureDesc)
    : RvRewardWindow(PANEL, Game::Loc().getString("rvreward.secretpainting.info"), "next"),
      mPictureDesc(pictureDesc) {}

void RvSecretPaintingWindow::fillPanel() {
    engine::GameObject* picture = findChild("body/picture");
    auto* image = picture ? picture->getComponent<engine::Image>() : nullptr;
    // A picture without its image keeps the template's placeholder inside the frame.
    auto sprite =
        image && mPictureDesc ? TextureLoader::GetSpriteFromGfx(mPictureDesc->Path()) : nullptr;
    if (!sprite)
        return;
    image->setSprite(sprite);
    image->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (engine::GameObject* placeholder = picture->find("placeholder"))
        placeholder->setActive(false);
    // The frame hugs the painting: the largest rect of its shape inside the template's box.
    engine::RectTransform* rect = picture->rectTransform();
    const engine::Rect& pixels = sprite->rect();
    if (rect && pixels.width > 0.0f && pixels.height > 0.0f) {
        const engine::Vec2 box = rect->sizeDelta();
        const float fit = std::min(box.x / pixels.width, box.y / pixels.height);
        rect->setSizeDelta({pixels.width * fit, pixels.height * fit});
    }
}

// The reward selected the revealed picture, so the level opens on it; the window goes with the
// scene.
void RvSecretPaintingWindow::handleDoneClick() {
    if (mLeaving)
        return;
    mLeaving = true;
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}
