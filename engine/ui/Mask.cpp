// Clipping by a graphic's rectangle.
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// Gives the clip as the screen bounds of the object's own rect, or an empty rect without a
// RectTransform.
Rect Mask::screenRect() const {
    const RectTransform* rt = gameObject().rectTransform();
    if (!rt)
        return {};
    return RectMask2D::screenBounds(rt->localToWorldMatrix(), rt->rect());
}

} // namespace engine
