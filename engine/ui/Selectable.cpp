// Interaction state and tint transitions of the controls.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Keeps a control's hover and press flags and tints a graphic to match. Pointer events change the
// flags, currentSelectionState turns them and the interaction checks into one state, and applyTint
// sets that state's colour or starts a fade. update carries the fade forward and also catches
// state changes that no event reported. While mHaveState is false, the tint still has to be worked
// out. Turning interaction off drops a press, so turning it on again does not show Pressed.
void Selectable::setInteractable(bool interactable) {
    if (interactable == mInteractable)
        return;
    mInteractable = interactable;
    if (!interactable)
        mPressed = false;
    applyTint(false);
}

bool Selectable::isInteractable() const {
    return mInteractable && CanvasGroup::allowsInteraction(gameObject());
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    mTargetGraphic = Ref<Graphic>(graphic);
    mHaveState = false;
    applyTint(true);
}

void Selectable::setTransition(Transition transition) {
    mTransition = transition;
    if (transition == Transition::None)
        if (Graphic* g = mTargetGraphic.get())
            g->setTint(Color::white());
}

void Selectable::setColors(const ColorBlock& colors) {
    mColors = colors;
    mHaveState = false;
    applyTint(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!isInteractable())
        return SelectionState::Disabled;
    // Both flags are needed: sliding off a held control shows Normal, and sliding back shows
    // Pressed again.
    if (mPressed && mHovered)
        return SelectionState::Pressed;
    if (mHovered)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::stateColor(SelectionState state) const {
    Color c = mColors.normal;
    switch (state) {
    case SelectionState::Highlighted:
        c = mColors.highlighted;
        break;
    case SelectionState::Pressed:
        c = mColors.pressed;
        break;
    case SelectionState::Disabled:
        c = mColors.disabled;
        break;
    default:
        break;
    }
    return c * mColors.colorMultiplier;
}

void Selectable::applyTint(bool instant) {
    if (mTransition != Transition::ColorTint)
        return;
    Graphic* g = mTargetGraphic.get();
    if (!g)
        return;
    const SelectionState state = currentSelectionState();
    const Color target = stateColor(state);
    if (instant || mColors.fadeDuration <= 0.0f) {
        g->setTint(target);
        mFadeFrom = mFadeTo = target;
        // A fade time equal to the duration marks the fade as finished, so update leaves the tint
        // alone.
        mFadeTime = mColors.fadeDuration;
    } else if (!(target == mFadeTo)) {
        // Starts from the graphic's present tint, so a fade interrupted halfway turns around
        // without a jump. The comparison with mFadeTo keeps repeated calls for the same colour
        // from restarting it.
        mFadeFrom = g->tint();
        mFadeTo = target;
        mFadeTime = 0.0f;
    }
    mLastState = state;
    mHaveState = true;
}

void Selectable::onCreate() {
    if (!mTargetGraphic)
        mTargetGraphic = Ref<Graphic>(getComponent<Graphic>());
}

void Selectable::start() {
    // A second try, for a graphic that was missing in onCreate.
    if (!mTargetGraphic)
        mTargetGraphic = Ref<Graphic>(getComponent<Graphic>());
    applyTint(true);
}

void Selectable::update(float dt) {
    (void)dt;
    if (mTransition != Transition::ColorTint)
        return;
    // A canvas group above may change without telling us; follow the state every frame.
    if (!mHaveState || currentSelectionState() != mLastState)
        applyTint(false);
    Graphic* g = mTargetGraphic.get();
    if (!g || mFadeTime >= mColors.fadeDuration)
        return;
    mFadeTime += Time::unscaledDeltaTime();
    // With a duration of 0.1, 0.04 seconds give 0.4; the clamp makes the last step land on
    // mFadeTo.
    const float t = mColors.fadeDuration > 0.0f ? clamp01(mFadeTime / mColors.fadeDuration) : 1.0f;
    g->setTint(Color::lerp(mFadeFrom, mFadeTo, t));
}

void Selectable::onEnable() {
    applyTint(true);
}

void Selectable::onDisable() {
    // Cleared so the control does not come back with an old press or hover.
    mPressed = false;
    mHovered = false;
    if (Graphic* g = mTargetGraphic.get(); g && mTransition == Transition::ColorTint)
        g->setTint(stateColor(SelectionState::Normal));
    mHaveState = false;
}

void Selectable::onPointerDown(PointerEventData& event) {
    (void)event;
    if (!isInteractable())
        return;
    mPressed = true;
    // Pressed needs the hover flag too, so a press without an earlier enter still shows.
    mHovered = true;
    EventSystem::setSelectedGameObject(&gameObject());
    applyTint(false);
}

void Selectable::onPointerUp(PointerEventData& event) {
    (void)event;
    // Not guarded by isInteractable, so a press ends even if the control was disabled in between.
    mPressed = false;
    applyTint(false);
}

void Selectable::onPointerEnter(PointerEventData& event) {
    (void)event;
    // Tracked on a disabled control too, so the right state shows once it is interactable again.
    mHovered = true;
    applyTint(false);
}

void Selectable::onPointerExit(PointerEventData& event) {
    (void)event;
    mHovered = false;
    applyTint(false);
}

} // namespace engine
