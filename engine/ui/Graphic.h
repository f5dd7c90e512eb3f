// Base of everything the interface draws (Image, RawImage, Text): a colour, whether it takes
// touches, and the mesh it fills in its rectangle. Selectables tint it through a separate
// factor, so code that sets the colour (fades, alpha animations) and a button's pressed tint
// never fight over the same value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class UiMesh;

class Graphic : public Component {
  public:
    Color color() const { return mColor; }
    void setColor(Color color);
    // Only the alpha, keeping red, green and blue.
    void setAlpha(float alpha) { setColor(mColor.withAlpha(alpha)); }
    bool raycastTarget() const { return mRaycastTarget; }
    void setRaycastTarget(bool enabled) { mRaycastTarget = enabled; }

    Color tint() const { return mTint; }
    void setTint(Color tint);
    // What is drawn: colour times tint.
    Color displayColor() const { return mColor * mTint; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; nullptr outside any canvas.
    Canvas* canvas() const;

    // Fills `mesh` (cleared by the caller) in local space for the current rect.
    virtual void populateMesh(UiMesh& mesh) = 0;
    // Whether a screen point (pixels) falls on this graphic: inside its rect by default.
    virtual bool raycast(Vec2 screenPoint) const;
    // The size the graphic would like (sprite size, text extent); 0 when it has no opinion.
    virtual Vec2 preferredSize() { return {}; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // Something that changes the picture: asks the engine for a redraw.
    void changed();

  private:
    Color mColor = Color::white();
    Color mTint = Color::white();
    bool mRaycastTarget = true;
};

} // namespace engine
