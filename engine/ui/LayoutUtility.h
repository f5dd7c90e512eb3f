// The minimum, preferred and flexible sizes of an element along an axis, as layout groups and
// content size fitters read them: a LayoutElement's values win, then a layout group's computed
// totals, then what the element's graphics would like (text extent, sprite size).
#pragma once

#include <vector>

namespace engine {

class GameObject;
class RectTransform;

class LayoutUtility {
  public:
    static float minSize(const RectTransform& rect, int axis);
    static float preferredSize(const RectTransform& rect, int axis);
    static float flexibleSize(const RectTransform& rect, int axis);
    // The children a group lays out: active, with a rect, not ignoring layout.
    static std::vector<RectTransform*> layoutChildren(const GameObject& parent);
};

} // namespace engine
