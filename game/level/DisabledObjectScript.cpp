// The board overlay's fade and tint.
#include "game/level/DisabledObjectScript.h"

#include "engine/render/MeshRenderer.h"

// Fades the overlay through four states: show() picks the direction, and update() moves mAlpha
// between 0 and 1 by the frame time until the fade ends in Shown or Hidden. The colour is worked
// out from the current fields and written to the material as the fade runs.
void DisabledObjectScript::onCreate() {
    mRenderer = getComponent<engine::MeshRenderer>();
    updateColor();
}

void DisabledObjectScript::update(float dt) {
    if (mState == ShowState::Showing) {
        mAlpha += dt;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mState = ShowState::Shown;
        }
        updateColor();
    } else if (mState == ShowState::Hiding) {
        mAlpha -= dt;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            // At zero the renderer is switched off, so the last step can return without writing a
            // colour.
            if (engine::MeshRenderer* renderer = mRenderer.get())
                renderer->setEnabled(false);
            mState = ShowState::Hidden;
            return;
        }
        updateColor();
    }
}

void DisabledObjectScript::show(bool visible, bool enabledColor) {
    mEnabledColor = enabledColor;
    if (visible) {
        // Turning back halfway keeps mAlpha: a fade-out caught at 0.4 rises again from 0.4 instead
        // of jumping to 0.
        if (mState == ShowState::Hiding) {
            mState = ShowState::Showing;
        } else if (mState == ShowState::Hidden) {
            if (engine::MeshRenderer* renderer = mRenderer.get())
                renderer->setEnabled(true);
            mAlpha = 0.0f;
            mState = ShowState::Showing;
        }
    } else {
        if (mState == ShowState::Hidden)
            return;
        mState = ShowState::Hiding;
    }
    updateColor();
}

engine::Color DisabledObjectScript::color() const {
    // The two alphas multiply, so halfway through a fade with the default maximum the result is
    // 0.5 * 0.6 = 0.3.
    return {0.0f, mEnabledColor ? 0.82f : 0.35f, mEnabledColor ? 1.0f : 0.68f, mAlpha * mMaxAlpha};
}

void DisabledObjectScript::updateColor() {
    // The renderer's material is its own copy, so tinting it leaves the template's untouched.
    // The transparent unlit shader reads its tint from "_Color".
    if (engine::MeshRenderer* renderer = mRenderer.get())
        renderer->material().setColor("_Color", color());
}
