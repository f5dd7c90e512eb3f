// What the event system tells a handler about one pointer (a finger, or the mouse with id -1):
// where it is, where it went down, and which objects it pressed, drags and hovers. The object
// pointers are valid during the call only; keep a Ref to hold on to them.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position; // screen pixels, origin bottom-left
    Vec2 delta;    // since the previous event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;
    GameObject* pointerCurrentRaycast = nullptr; // the topmost object under the pointer
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    // A handler may mark the event as taken.
    bool used = false;
};

} // namespace engine
