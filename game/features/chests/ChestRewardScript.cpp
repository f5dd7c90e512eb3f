// The reward pop-up of an opened chest.
#include "game/features/chests/ChestRewardScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"

#include <cstdio>
#include <string>

// Finds the gold and frame halves of the pop-up among its child objects and shows one of them at a
// time. Every part is optional: a missing child leaves its reference empty and the setters skip
// it. setGold and setFrame each hide the other's half, so the last call wins.
void ChestRewardScript::onCreate() {
    mGoldObject = gameObject().find("state_gold");
    mFrameObject = gameObject().find("state_frame");
    if (engine::GameObject* value = mGoldObject ? mGoldObject->find("value") : nullptr)
        mGoldValue = value->getComponent<engine::Text>();
    if (engine::GameObject* icon = mFrameObject ? mFrameObject->find("icon") : nullptr)
        mFrameIcon = icon->getComponent<engine::Image>();
}

void ChestRewardScript::start() {
    // A LifeTime of zero or less keeps the pop-up until something else destroys it.
    if (LifeTime > 0.0f)
        engine::GameObject::destroy(&gameObject(), LifeTime);
}

void ChestRewardScript::setGold(int value) {
    if (engine::GameObject* gold = mGoldObject.get())
        gold->setActive(true);
    if (engine::GameObject* frame = mFrameObject.get())
        frame->setActive(false);
    if (engine::Text* text = mGoldValue.get())
        text->setText(engine::logLine("+", Game::currencyStr(value)));
}

void ChestRewardScript::setFrame(int frameIndex) {
    if (engine::GameObject* frame = mFrameObject.get())
        frame->setActive(true);
    if (engine::GameObject* gold = mGoldObject.get())
        gold->setActive(false);
    char path[48];
    // The index is padded to two digits: 7 gives "ui/gfx/gui_frame_07". If that sprite does not
    // load, the icon keeps its current picture.
    std::snprintf(path, sizeof(path), "ui/gfx/gui_frame_%02d", frameIndex);
    if (engine::Image* icon = mFrameIcon.get())
        if (auto sprite = engine::Sprite::load(path))
            icon->setSprite(std::move(sprite));
}
