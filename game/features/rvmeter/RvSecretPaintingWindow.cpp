// The secret painting notice: the picture's image, and OK goes straight to its level.
#include "game/features/rvmeter/RvSecretPaintingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/core/TextureLoader.h"

RvSecretPaintingWindow::RvSecretPaintingWindow(const Config::PictureDesc* pictureDesc)
    : RvRewardWindow(PANEL, Game::Loc().getString("rvreward.secretpainting.info"), "next"),
      mPictureDesc(pictureDesc) {}

void RvSecretPaintingWindow::fillPanel() {
    engine::GameObject* picture = findChild("body/picture");
    auto* image = picture ? picture->getComponent<engine::Image>() : nullptr;
    // A picture without its image keeps the template's placeholder inside the frame.
    if (image && mPictureDesc)
        if (auto sprite = TextureLoader::GetSpriteFromGfx(mPictureDesc->Path()))
            image->setSprite(sprite);
}

// The reward selected the revealed picture, so the level opens on it; the window goes with the
// scene.
void RvSecretPaintingWindow::handleDoneClick() {
    if (mLeaving)
        return;
    mLeaving = true;
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}
