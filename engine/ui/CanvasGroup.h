// Fades, locks or lets touches through a whole branch of the interface at once: the fader and
// windows use it to dim, to ignore taps while animating, and to pass taps through an overlay.
// Groups nest: alphas multiply and any non-interactable group above disables its selectables,
// unless a group ignores its parents.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    const char* typeName() const override { return "CanvasGroup"; }

    float alpha() const { return mAlpha; }
    void setAlpha(float alpha);
    bool interactable() const { return mInteractable; }
    void setInteractable(bool interactable) { mInteractable = interactable; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void setBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return mIgnoreParentGroups; }
    void setIgnoreParentGroups(bool ignore) { mIgnoreParentGroups = ignore; }

    // Whether the groups on `object` and above let its selectables be used.
    static bool allowsInteraction(const GameObject& object);

  private:
    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

} // namespace engine
