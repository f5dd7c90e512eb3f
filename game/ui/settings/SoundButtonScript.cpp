// The two-state button.
#include "game/ui/settings/SoundButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace {
// Switches between two child buttons, "on" and "off", so that one is visible at a time. onCreate
// looks them up, so it must run before the other methods have any effect; a missing child is
// logged and then skipped. A click does not change the state by itself: the listener has to call
// setOn or setOff.
engine::Button* buttonAt(engine::GameObject& root, const char* name) {
    engine::GameObject* object = root.find(name);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button)
        engine::Log::warning(
            engine::logLine("SoundButtonScript: no button ", name, " under ", root.name()));
    return button;
}

void show(engine::Button* on, engine::Button* off, bool isOn) {
    if (on)
        on->gameObject().setActive(isOn);
    if (off)
        off->gameObject().setActive(!isOn);
}
} // namespace

void SoundButtonScript::onCreate() {
    mOn = buttonAt(gameObject(), "on");
    mOff = buttonAt(gameObject(), "off");
}

void SoundButtonScript::onDestroy() {
    mConnections.clear();
}

void SoundButtonScript::setOn() {
    show(mOn.get(), mOff.get(), true);
}

void SoundButtonScript::setOff() {
    show(mOn.get(), mOff.get(), false);
}

void SoundButtonScript::addListener(std::function<void()> call) {
    if (!call)
        return;
    // The listener goes on both buttons because either may be the visible one. Buttons not found
    // in onCreate are skipped, and each call adds a further listener without replacing earlier
    // ones.
    for (auto* button : {mOn.get(), mOff.get()})
        if (button)
            mConnections.push_back(button->onClick().subscribe(call));
}
