// The promo hand's looks and its press.
#include "game/level/tutorial/PromohandScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

#include <string>

// Shows one of four hand objects under "offset/hand" and passes presses to that hand's animator as
// the "pressed" flag. The chosen id is kept in mHandId, and applyHandId() brings the objects in
// line with it.
void PromohandScript::onCreate() {
    engine::GameObject* hand = gameObject().find("offset/hand");
    mHand = hand ? hand->getComponent<engine::Animator>() : nullptr;
    for (int i = 0; i < HAND_COUNT; ++i)
        mHandObjects[static_cast<size_t>(i)] =
            hand ? hand->find("hand" + std::to_string(i + 1)) : nullptr;
    // mHandId starts at 1, so "hand1" shows before setHandId() is called.
    applyHandId();
}

engine::GameObject* PromohandScript::HandObject(int index) const {
    if (index < 0 || index >= HAND_COUNT)
        return nullptr;
    return mHandObjects[static_cast<size_t>(index)].get();
}

void PromohandScript::setHandId(int32_t handId) {
    mHandId = handId;
    applyHandId();
}

void PromohandScript::applyHandId() {
    // Ids count from 1, indices from 0: id 3 activates index 2 and deactivates the others.
    for (int i = 0; i < HAND_COUNT; ++i)
        if (engine::GameObject* object = HandObject(i))
            object->setActive(mHandId == i + 1);
}

void PromohandScript::down() {
    if (engine::Animator* hand = mHand.get())
        hand->setBool("pressed", true);
}

void PromohandScript::up() {
    if (engine::Animator* hand = mHand.get())
        hand->setBool("pressed", false);
}
