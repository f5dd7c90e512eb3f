// The delayed button: blocked and hidden, then shown and pressable.
#include "game/ui/ShowRaycastWithDelay.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void ShowRaycastWithDelay::onCreate() {
    findParts();
}

void ShowRaycastWithDelay::findParts() {
    mAnim = getComponent<engine::Animator>();
    mObj = getComponent<engine::Graphic>();
}

void ShowRaycastWithDelay::start() {
    Restart();
}

void ShowRaycastWithDelay::onEnable() {
    // Deactivation stopped the delay: a button shown again waits its full delay once more
    // instead of staying blocked for good.
    if (mWaiting && !mDelay.running())
        Restart();
}

void ShowRaycastWithDelay::Restart() {
    if (!mAnim && !mObj)
        findParts();
    if (engine::Animator* anim = mAnim.get())
        anim->play(animationHideName);
    block();
    stopSequence(mDelay);
    // An inactive button starts its delay when it is shown (onEnable).
    if (gameObject().activeInHierarchy())
        mDelay = startSequence(delay());
}

engine::Task ShowRaycastWithDelay::delay() {
    co_await engine::wait(timeDelay);
    unblock();
    if (engine::Animator* anim = mAnim.get())
        anim->play(animationShowName);
    mDelay.reset();
}

void ShowRaycastWithDelay::block() {
    mWaiting = true;
    // The graphic, and the labels inside the button, which would otherwise pass a tap on
    // to the button all the same.
    for (engine::Graphic* graphic : gameObject().getComponentsInChildren<engine::Graphic>(true)) {
        if (!graphic->raycastTarget())
            continue;
        graphic->setRaycastTarget(false);
        mBlocked.emplace_back(graphic);
    }
    if (engine::Graphic* obj = mObj.get(); obj && obj->raycastTarget())
        obj->setRaycastTarget(false);
}

void ShowRaycastWithDelay::unblock() {
    mWaiting = false;
    for (auto& graphic : mBlocked)
        if (engine::Graphic* g = graphic.get())
            g->setRaycastTarget(true);
    mBlocked.clear();
    if (engine::Graphic* obj = mObj.get())
        obj->setRaycastTarget(true);
}
