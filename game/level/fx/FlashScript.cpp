// The flash's quarter-second life.
#include "game/level/fx/FlashScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

// Lights a child object briefly: onCreate() finds it and stores its scale, onEnable() starts the
// life sequence, and that sequence reapplies tint and stretch each frame until progress reaches 1,
// then destroys the whole object.
void FlashScript::onCreate() {
    engine::GameObject* flash = gameObject().find("flash");
    if (!flash) {
        engine::Log::warning(
            engine::logLine("flash ", gameObject().name(), ": no child \"flash\" to light"));
        return;
    }
    mFlash = flash;
    mRenderer = flash->getComponent<engine::MeshRenderer>();
    mInitialScale = flash->transform().localScale();
    mInitialPosition = flash->transform().localPosition();
}

void FlashScript::onEnable() {
    // The life starts with the object; a flash switched off halfway goes on where it stopped.
    if (!mLife.running())
        mLife = startSequence(life());
}

engine::Task FlashScript::life() {
    while (true) {
        // At 60 frames a second each step adds about 0.067, so some 15 frames fill the progress.
        mProgress = std::min(1.0f, mProgress + engine::Time::deltaTime() * SPEED);
        setAlpha(FLASH_ALPHA);
        setScale(FLASH_SCALE);
        // Noted before the wait, so the frame that reaches 1 still gets its turn before the object
        // goes.
        const bool done = mProgress >= 1.0f;
        co_await engine::nextFrame();
        if (done)
            break;
    }
    engine::GameObject::destroy(&gameObject());
}

void FlashScript::setAlpha(float alpha) {
    if (engine::MeshRenderer* renderer = mRenderer.get())
        renderer->material().setColor("_TintColor", engine::Color{alpha, alpha, alpha, 1.0f});
}

void FlashScript::setScale(float scale) {
    engine::GameObject* flash = mFlash.get();
    if (!flash)
        return;
    // Starts from the stored scale, not the current one; otherwise the repeated calls would shrink
    // the flash further each frame.
    engine::Vec3 s = mInitialScale;
    if (mHorizontal)
        s.z *= scale;
    else
        s.x *= scale;
    flash->transform().setLocalScale(s);
}
