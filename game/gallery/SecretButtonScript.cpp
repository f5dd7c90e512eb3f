// The secret-gallery button's two looks.
#include "game/gallery/SecretButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

// Finds two child buttons and shows one at a time by switching their objects on and off.
// onCreate() has to run before the other methods, which skip a button that was not found.
void SecretButtonScript::onCreate() {
    auto button = [this](const char* name) {
        engine::GameObject* child = gameObject().find(name);
        engine::Button* b = child ? child->getComponent<engine::Button>() : nullptr;
        // A missing child and a child without a button end the same way: a warning and an empty
        // reference.
        if (!b)
            engine::Log::warning(engine::logLine("secret button: no button \"", name, "\""));
        return engine::Ref<engine::Button>(b);
    };
    mHome = button("home");
    mGift = button("gift");
}

void SecretButtonScript::setHome() {
    if (engine::Button* b = mHome.get())
        b->gameObject().setActive(true);
    if (engine::Button* b = mGift.get())
        b->gameObject().setActive(false);
}

void SecretButtonScript::setGift() {
    if (engine::Button* b = mHome.get())
        b->gameObject().setActive(false);
    if (engine::Button* b = mGift.get())
        b->gameObject().setActive(true);
}

// Each call adds a subscription to both buttons, so the action keeps working when the look changes
// and earlier actions stay connected.
void SecretButtonScript::addListener(std::function<void()> action) {
    for (engine::Button* b : {mHome.get(), mGift.get()})
        if (b)
            mConnections.push_back(b->onClick().subscribe(action));
}
