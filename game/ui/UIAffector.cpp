// The window animator on the scene's "camera".
#include "game/ui/UIAffector.h"

#include "game/ui/AppearLerp.h"

// Advances the panel fades once a frame and calls the finish callback when that pass empties the
// list. The count taken beforehand keeps idle frames from calling it again.
void UIAffector::update(float dt) {
    const size_t running = mShowHideObjects.Processables().size();
    mShowHideObjects.update(dt);
    if (running > 0 && mShowHideObjects.Processables().empty() && mFuncOnFinished) {
        // A copy: the callback may replace itself.
        FuncOnFinished onFinished = mFuncOnFinished;
        onFinished();
    }
}

std::shared_ptr<proc::AppearLerp> UIAffector::appearWindow(engine::GameObject* currentPanel,
                                                           bool appear, bool allowDestroy) {
    auto lerp = std::make_shared<proc::AppearLerp>(currentPanel, appear, allowDestroy);
    mShowHideObjects.add(lerp);
    // The caller shares ownership, so the fade can still be queried after the processor drops it.
    return lerp;
}

bool UIAffector::isFinished(const engine::GameObject* object) const {
    return mShowHideObjects.isFinished(object);
}
