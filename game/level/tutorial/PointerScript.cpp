// The tutorial pointer's three looks.
#include "game/level/tutorial/PointerScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Turns a pointer state into which of three child sprites is drawn. onCreate() looks the renderers
// up, setPointerState() stores the state and lets updateState() apply it, and a missing child is
// simply left out.
engine::SpriteRenderer* rendererOf(engine::GameObject& root, const char* child) {
    engine::GameObject* object = root.find(child);
    return object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace

void PointerScript::onCreate() {
    mUnpressed = rendererOf(gameObject(), "unpressed");
    mPressed = rendererOf(gameObject(), "pressed");
    mClick = rendererOf(gameObject(), "click");
    // The state starts as Hidden, so all three renderers are off until setPointerState() is
    // called.
    updateState();
}

void PointerScript::setPointerState(State state) {
    // Compared before mPointerState is overwritten: Pressed after Pressed does not restart the
    // ring.
    const bool pressing = state == State::Pressed && mPointerState != State::Pressed;
    mPointerState = state;
    // Enables the ring's renderer before its animation starts below.
    updateState();
    // The ring spreads from the fingertip each time the finger goes down.
    if (pressing)
        if (engine::SpriteRenderer* click = mClick.get())
            if (auto* animator = click->getComponent<engine::Animator>())
                animator->play("click");
}

void PointerScript::updateState() {
    if (engine::SpriteRenderer* unpressed = mUnpressed.get())
        unpressed->setEnabled(mPointerState == State::Unpressed);
    if (engine::SpriteRenderer* pressed = mPressed.get())
        pressed->setEnabled(mPointerState == State::Pressed);
    if (engine::SpriteRenderer* click = mClick.get())
        click->setEnabled(mPointerState == State::Pressed);
}
