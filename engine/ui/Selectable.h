// Base of the controls a player presses (Button, Toggle, Slider): whether it can be used now
// (its own switch and every CanvasGroup above), and the colour tint of its target graphic
// for the normal, highlighted, pressed and disabled states, faded over a short time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
void registerUiComponents();

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    struct ColorBlock {
        Color normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f; // seconds of unscaled time
    };

    bool interactable() const { return mInteractable; }
    void setInteractable(bool interactable);
    // Its own switch and the canvas groups above it.
    bool isInteractable() const;

    Graphic* targetGraphic() const { return mTargetGraphic.get(); }
    void setTargetGraphic(Graphic* graphic);
    Transition transition() const { return mTransition; }
    void setTransition(Transition transition);
    const ColorBlock& colors() const { return mColors; }
    void setColors(const ColorBlock& colors);

    SelectionState currentSelectionState() const;
    // True while a pointer that went down on it is held.
    bool isPressed() const { return mPressed; }

    void onCreate() override;
    void start() override;
    void update(float dt) override;
    void onEnable() override;
    void onDisable() override;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerEnter(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;

  protected:
    friend void registerUiComponents();

    // The tint for a state, and applying it (at once, or fading from the current tint).
    Color stateColor(SelectionState state) const;
    void applyTint(bool instant);

    bool mInteractable = true;
    Transition mTransition = Transition::ColorTint;
    ColorBlock mColors;
    Ref<Graphic> mTargetGraphic;

  private:
    bool mPressed = false;
    bool mHovered = false;
    bool mHaveState = false;
    SelectionState mLastState = SelectionState::Normal;
    Color mFadeFrom = Color::white();
    Color mFadeTo = Color::white();
    float mFadeTime = 0.0f;
};

} // namespace engine
