// Shared behaviour of drawn interface elements.
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::setColor(Color color) {
    if (color == mColor)
        return;
    mColor = color;
    changed();
}

void Graphic::setTint(Color tint) {
    if (tint == mTint)
        return;
    mTint = tint;
    changed();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().rectTransform();
}

Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

bool Graphic::raycast(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    const Mat4 inverse = rt->localToWorldMatrix().inverse();
    const Vec3 local = inverse.transformPoint(Vec3(screenPoint, 0.0f));
    const Rect r = rt->rect();
    // Inclusive edges: a tap on the border of a button still counts.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void Graphic::onEnable() {
    changed();
}
void Graphic::onDisable() {
    changed();
}

void Graphic::changed() {
    // The canvas rebuilds its list at every frame check, so the renderer sees the change in
    // the list's hash; a graphic under a covering window asks for nothing.
}

} // namespace engine
