// Turns this frame's touches into interface events: hit tests the canvases topmost first,
// then delivers down, up, click, enter, exit and drag events to the handler interfaces of the
// touched objects. It also answers whether a pointer is over the interface, which the game's
// own touch handling asks before treating a touch as a move on the board.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

class EventSystem {
  public:
    struct RaycastResult {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
        int sortingOrder = 0;
        int depth = 0;
    };

    // The pointer id of the mouse when it only hovers.
    static constexpr int MOUSE_POINTER = -1;

    // Everything under a screen point, topmost first.
    static std::vector<RaycastResult> raycastAll(Vec2 screenPoint);
    // The topmost object under the point, or nullptr.
    static GameObject* raycastTop(Vec2 screenPoint);

    // Whether the touch with this finger id (or the mouse for MOUSE_POINTER) is over an
    // interface element that takes touches. A touch that ends this frame still answers.
    static bool isPointerOverUI(int pointerId);
    // Any current touch, or the mouse when no touch is down.
    static bool isPointerOverGameObject();

    static GameObject* currentSelectedGameObject();
    static void setSelectedGameObject(GameObject* object);

    // Distance in pixels a pointer must move before a drag begins; by default 10 pixels at
    // 160 dpi, more on denser screens. A value of 0 or less goes back to the default.
    static float dragThreshold();
    static void setDragThreshold(float pixels);

    static bool enabled();
    static void setEnabled(bool enabled);

    // Delivers this input frame's events; later calls in the same input frame do nothing.
    static void process();
    // Forgets pointers, selection and settings (tests, scene resets).
    static void reset();

  private:
    struct Pointer;
    struct State;
    static State& state();
    static void pointerDown(Pointer& p);
    static void pointerMove(Pointer& p);
    static void pointerUp(Pointer& p, bool canceled);
    static void updateHover(Pointer& p, GameObject* over);
};

} // namespace engine
