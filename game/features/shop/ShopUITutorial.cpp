/*
 * Runs one looping tap animation at a time over three pointer objects looked up by name under the
 * component's own object. Each show request first stops the running loop and hides all three
 * pointers, then starts a coroutine that toggles the chosen pointer's parts until the next show or
 * hide call. The lookup happens once, on creation or on first use, whichever comes first.
 */
#include "game/features/shop/ShopUITutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

// A missing root object gives an empty Pointer and a warning; a found one is switched off so that
// it stays hidden until its loop starts.
ShopUITutorial::Pointer pointerAt(engine::GameObject& root, const char* name) {
    ShopUITutorial::Pointer p;
    engine::GameObject* object = root.find(name);
    if (!object) {
        engine::Log::warning(std::string("shop tutorial: no pointer ") + name);
        return p;
    }
    p.Object = object;
    p.Unpressed = object->find("unpressed");
    p.Click = object->find("click");
    p.Pressed = object->find("pressed");
    object->setActive(false);
    return p;
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->setActive(active);
}

} // namespace

void ShopUITutorial::onCreate() {
    find();
}

void ShopUITutorial::find() {
    if (mFound)
        return;
    // Set before the lookups, so a missing pointer is warned about once and not searched for
    // again.
    mFound = true;
    mPointerUnlock = pointerAt(gameObject(), "pointer_unlock");
    mPointerHome = pointerAt(gameObject(), "pointer_home");
    mPointerFrame = pointerAt(gameObject(), "pointer_frame");
}

void ShopUITutorial::showClickUnlock() {
    show(mPointerUnlock);
}

void ShopUITutorial::showClickHome() {
    show(mPointerHome);
}

void ShopUITutorial::showClickFrame(float x, float y) {
    // Needed here because the position is set before show() would trigger the lookup.
    find();
    if (engine::GameObject* object = mPointerFrame.Object.get())
        object->transform().setPosition(engine::Vec3(x, y, 0.0f));
    show(mPointerFrame);
}

void ShopUITutorial::hidePointer() {
    find();
    stopSequence(mCurrentCoroutine);
    mCurrent = nullptr;
    for (const Pointer* p : {&mPointerUnlock, &mPointerHome, &mPointerFrame})
        setActive(p->Object, false);
}

const char* ShopUITutorial::Showing() const {
    // mCurrent is compared by address, so it must point at one of the three members, not at a
    // copy.
    if (!mCurrentCoroutine.running() || !mCurrent)
        return "";
    if (mCurrent == &mPointerUnlock)
        return "unlock";
    if (mCurrent == &mPointerHome)
        return "home";
    return "frame";
}

void ShopUITutorial::show(Pointer& pointer) {
    hidePointer();
    if (!pointer.Object)
        return;
    mCurrent = &pointer;
    mCurrentCoroutine = startSequence(clickLoop(&pointer));
}

void ShopUITutorial::look(const Pointer& pointer, bool pressed) {
    setActive(pointer.Object, true);
    setActive(pointer.Unpressed, !pressed);
    setActive(pointer.Click, pressed);
    setActive(pointer.Pressed, pressed);
}

engine::Task ShopUITutorial::clickLoop(Pointer* pointer) {
    for (;;) {
        look(*pointer, false);
        co_await engine::wait(PHASE_SECONDS);
        look(*pointer, true);
        co_await engine::wait(PHASE_SECONDS);
        look(*pointer, false);
        co_await engine::wait(PHASE_SECONDS);
        setActive(pointer->Object, false);
        co_await engine::wait(GONE_SECONDS);
    }
}
