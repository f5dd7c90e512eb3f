// The gallery's blinking hand pointer.
#include "game/gallery/TutorialPointerScript.h"

#include "engine/core/GameObject.h"

namespace {
// Makes a pointer blink by switching three child objects in a loop. enable() starts
// blinkSequence(), which runs through the looks until disable() stops it and hides them all.
void setActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* object = o.get())
        object->setActive(active);
}
} // namespace

void TutorialPointerScript::onCreate() {
    mUnpressed = gameObject().find("unpressed");
    mClick = gameObject().find("click");
    mPressed = gameObject().find("pressed");
    setInactive();
}

void TutorialPointerScript::setInactive() {
    setActive(mUnpressed, false);
    setActive(mClick, false);
    setActive(mPressed, false);
}

void TutorialPointerScript::setPressed() {
    setActive(mUnpressed, false);
    setActive(mClick, true);
    setActive(mPressed, true);
}

void TutorialPointerScript::setUnpressed() {
    setActive(mUnpressed, true);
    setActive(mClick, false);
    setActive(mPressed, false);
}

void TutorialPointerScript::enable() {
    // A running blink keeps its rhythm when enabled again. On an inactive object the call is
    // dropped, not remembered.
    if (mBlink.running() || !gameObject().activeInHierarchy())
        return;
    mBlink = startSequence(blinkSequence());
}

void TutorialPointerScript::disable() {
    if (mBlink.running())
        stopSequence(mBlink);
    // Hidden after the stop, since the sequence may have left any look showing.
    setInactive();
}

// One round takes 1.25 seconds: 0.75 visible with the press in the middle, then 0.5 hidden. It has
// no end of its own.
engine::Task TutorialPointerScript::blinkSequence() {
    for (;;) {
        setUnpressed();
        co_await engine::wait(0.25f);
        setPressed();
        co_await engine::wait(0.25f);
        setUnpressed();
        co_await engine::wait(0.25f);
        setInactive();
        co_await engine::wait(0.5f);
    }
}
