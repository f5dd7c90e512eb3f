// The gift box's revealed painting on the level HUD.
#include "game/features/giftbox/PictureGiftIconScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/core/XUtils.h"

#include <algorithm>

void PictureGiftIconScript::onCreate() {
    // The painting is the template's "image" child (its gilt frame sits over it), or the root.
    engine::GameObject* image = gameObject().find("image");
    mImage = (image ? image : &gameObject())->getComponent<engine::Image>();
}

void PictureGiftIconScript::setTexture(std::shared_ptr<engine::Texture> texture) {
    if (!texture)
        return;
    // The frame takes the painting's shape within the layout's square.
    if (engine::RectTransform* rect = gameObject().rectTransform();
        rect && texture->width() > 0 && texture->height() > 0) {
        const engine::Vec2 box = rect->sizeDelta();
        const float side = std::max(box.x, box.y);
        const float aspect =
            static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        rect->setSizeDelta(aspect >= 1.0f ? engine::Vec2(side, side / aspect)
                                          : engine::Vec2(side * aspect, side));
    }
    if (engine::Image* image = mImage.get())
        image->setSprite(engine::Sprite::create(std::move(texture)));
}

void PictureGiftIconScript::show() {
    transform().setLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
    startSequence(appearCoroutine());
}

engine::Task PictureGiftIconScript::appearCoroutine() {
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + 2.0f * engine::Time::deltaTime());
        const float scale = XUtils::cubeFunc(t);
        transform().setLocalScale(engine::Vec3(scale, scale, 1.0f));
        co_await engine::nextFrame();
    }
}
