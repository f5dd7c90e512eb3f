// Size overrides for layout groups.
#include "engine/ui/LayoutElement.h"

#include "engine/core/Engine.h"

namespace engine {

// Setters that store the values and request a redraw. Sizes are kept without any check or
// clamping, so a negative one can be passed to leave that axis unset, as in setMinSize(120, -1).
void LayoutElement::setIgnoreLayout(bool ignore) {
    mIgnoreLayout = ignore;
    Engine::requestRedraw();
}

void LayoutElement::setMinSize(float width, float height) {
    mMinWidth = width;
    mMinHeight = height;
    Engine::requestRedraw();
}

void LayoutElement::setPreferredSize(float width, float height) {
    mPreferredWidth = width;
    mPreferredHeight = height;
    Engine::requestRedraw();
}

void LayoutElement::setFlexibleSize(float width, float height) {
    mFlexibleWidth = width;
    mFlexibleHeight = height;
    Engine::requestRedraw();
}

} // namespace engine
