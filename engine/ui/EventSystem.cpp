// Pointer event routing for the interface.
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// Runs once per input frame, matching touches by finger id to pointers kept between frames and
// turning their changes into handler calls. process() creates a pointer on first contact through
// pointerDown(), feeds it to pointerMove(), and finishes it with pointerUp(), while updateHover()
// sends enter and exit along the way. Each pointer remembers which objects took the press and the
// drag, so later events go to them even when the finger has moved elsewhere. A hovering mouse has
// a separate pointer that only hovers and scrolls. Hit tests go through the canvases from topmost
// to lowest.
struct EventSystem::Pointer {
    PointerEventData data;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    std::vector<Ref<GameObject>> hovered; // the object under the pointer and its ancestors
    bool seen = false;                    // present in this frame's touches
};

// Shared by all the static methods. A dragThreshold of 0 means the density-based default, and
// lastFrame starts at -1 to mean that no frame has been processed.
struct EventSystem::State {
    std::map<int, std::unique_ptr<Pointer>> pointers;
    std::unique_ptr<Pointer> mouse;
    Ref<GameObject> selected;
    float dragThreshold = 0.0f;
    bool enabled = true;
    long long lastFrame = -1;
};

EventSystem::State& EventSystem::state() {
    static State s;
    return s;
}

namespace {

// The components of `object` implementing H, active and enabled.
template <class H> std::vector<H*> handlersOn(GameObject* object) {
    // An inactive object or a disabled component yields no handlers, so findHandler() passes over
    // it and continues with the parent.
    std::vector<H*> out;
    if (!object || !object->activeInHierarchy())
        return out;
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The first object from `start` upwards that has a handler H.
template <class H> GameObject* findHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parentObject())
        if (!handlersOn<H>(o).empty())
            return o;
    return nullptr;
}

// Handlers are gathered before the first call, so one added during the event does not receive it.
// The result tells whether there were handlers, not whether they used the event.
template <class H, class F> bool execute(GameObject* target, F&& call) {
    auto handlers = handlersOn<H>(target);
    for (H* h : handlers)
        call(*h);
    return !handlers.empty();
}

} // namespace

// Both lists arrive bottom to top and are read backwards. If canvas 0 is hit at A then B, and
// canvas 5 at C, the result is C, B, A.
std::vector<EventSystem::RaycastResult> EventSystem::raycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::drawingCanvases();
    std::vector<Canvas::Hit> hits;
    // Highest sorting order first; within a canvas, later drawn first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        hits.clear();
        (*it)->raycast(screenPoint, hits);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h)
            out.push_back({h->graphic, &h->graphic->gameObject(), h->sortingOrder, h->depth});
    }
    return out;
}

GameObject* EventSystem::raycastTop(Vec2 screenPoint) {
    auto hits = raycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::isPointerOverUI(int pointerId) {
    if (pointerId == MOUSE_POINTER) {
        if (!Input::mousePresent())
            return false;
        return raycastTop(Input::mousePosition()) != nullptr;
    }
    // An id that matches no current touch answers false.
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId)
            return raycastTop(t.position) != nullptr;
    return false;
}

bool EventSystem::isPointerOverGameObject() {
    const auto& touches = Input::touches();
    if (touches.empty())
        return isPointerOverUI(MOUSE_POINTER);
    for (const Touch& t : touches)
        if (raycastTop(t.position))
            return true;
    return false;
}

GameObject* EventSystem::currentSelectedGameObject() {
    return state().selected.get();
}
void EventSystem::setSelectedGameObject(GameObject* object) {
    state().selected = Ref<GameObject>(object);
}

float EventSystem::dragThreshold() {
    if (state().dragThreshold > 0.0f)
        return state().dragThreshold;
    const float dpi = Screen::dpi();
    // A 320 dpi screen gives 20 pixels. At 120 dpi the ratio 0.75 is raised to 1, so the threshold
    // never drops below 10.
    return 10.0f * std::max(1.0f, std::isfinite(dpi) ? dpi / 160.0f : 1.0f);
}

void EventSystem::setDragThreshold(float pixels) {
    state().dragThreshold = std::isfinite(pixels) && pixels > 0.0f ? pixels : 0.0f;
}

bool EventSystem::enabled() {
    return state().enabled;
}
void EventSystem::setEnabled(bool enabled) {
    state().enabled = enabled;
}

// The chain holds the object and all its ancestors, and only the differences are reported. Moving
// from child B to child C of the same parent sends exit to B and enter to C, and nothing to the
// parent. Exits run from the child upwards, enters from the root downwards.
void EventSystem::updateHover(Pointer& p, GameObject* over) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = over; o; o = o->parentObject())
        chain.emplace_back(o);
    const auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    p.data.pointerEnter = over;
    for (const auto& old : p.hovered)
        if (old && !contains(chain, old))
            execute<PointerExitHandler>(old.get(),
                                        [&](PointerExitHandler& h) { h.onPointerExit(p.data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !contains(p.hovered, *it))
            execute<PointerEnterHandler>(it->get(),
                                         [&](PointerEnterHandler& h) { h.onPointerEnter(p.data); });
    // Replaced last, because both loops compare against the old chain.
    p.hovered = std::move(chain);
}

void EventSystem::pointerDown(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* hit = raycastTop(d.position);
    d.pointerCurrentRaycast = hit;
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    updateHover(p, hit);

    // The nearest object handling a press takes it; a click handler is looked up only when there
    // is none. The two may be different objects, and pointerUp() relies on this choice.
    GameObject* press = findHandler<PointerDownHandler>(hit);
    if (press)
        execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(d); });
    else
        press = findHandler<PointerClickHandler>(hit);
    // A tap somewhere else drops the selection unless the pressed object took it.
    if (currentSelectedGameObject() != press)
        setSelectedGameObject(nullptr);
    p.press = Ref<GameObject>(press);
    d.pointerPress = press;
    d.clickCount = 1;

    // The drag target is searched for separately, so a button can take the press while a scroll
    // view above it waits for a drag.
    GameObject* drag = findHandler<DragHandler>(hit);
    p.drag = Ref<GameObject>(drag);
    d.pointerDrag = drag;
    if (drag)
        execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void EventSystem::pointerMove(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* hit = raycastTop(d.position);
    d.pointerCurrentRaycast = hit;
    updateHover(p, hit);
    // Read again from the references on each move, since the objects may have gone since the
    // press.
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    GameObject* drag = p.drag.get();
    if (!drag)
        return;
    // Measured from the press position and not per frame: with a threshold of 10, two moves of 6
    // pixels in one direction start a drag.
    if (!d.dragging && (d.position - d.pressPosition).length() >= dragThreshold()) {
        d.dragging = true;
        execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(d); });
        // A drag that starts on a button inside a scroll view belongs to the scroll view:
        // the button is released and will not be clicked.
        if (GameObject* press = p.press.get(); press && press != drag) {
            execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(d); });
            d.eligibleForClick = false;
            p.press.reset();
            d.pointerPress = nullptr;
        }
    }
    // Also runs in the frame where the drag begins, so that frame's movement is not lost. The
    // target is read again because the begin handler may have changed it.
    if (d.dragging && (d.delta.x != 0.0f || d.delta.y != 0.0f))
        if ((drag = p.drag.get()))
            execute<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(d); });
}

// Order is up, click, end drag, then exits. A canceled pointer still gets up and end drag, so
// handlers can leave their pressed state, but no click.
void EventSystem::pointerUp(Pointer& p, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* hit = raycastTop(d.position);
    d.pointerCurrentRaycast = hit;
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    if (GameObject* press = p.press.get()) {
        execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(d); });
        GameObject* clickTarget = findHandler<PointerClickHandler>(hit);
        // A click needs the nearest click handler under the release point to be the object that
        // took the press; sliding off a button before lifting gives none.
        if (!canceled && d.eligibleForClick && clickTarget == p.press.get())
            execute<PointerClickHandler>(clickTarget,
                                         [&](PointerClickHandler& h) { h.onPointerClick(d); });
    }
    // End is sent only after a begin; a finger that stayed below the threshold sends neither.
    if (d.dragging)
        if (GameObject* drag = p.drag.get())
            execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.onEndDrag(d); });
    d.dragging = false;
    updateHover(p, nullptr);
    p.press.reset();
    p.drag.reset();
}

void EventSystem::process() {
    State& s = state();
    const long long frame = Input::frameIndex();
    if (frame == s.lastFrame)
        return;
    // Recorded before the enabled check and before any handler runs, so a nested call returns at
    // once and enabling the system midway does not replay the frame.
    s.lastFrame = frame;
    if (!s.enabled)
        return;

    // The mouse hovers when it is not pressing (a press arrives as a touch). Its hover ends
    // before a touch enters, so a pressed button under the mouse shows as pressed.
    if (Input::mousePresent() && Input::touches().empty()) {
        if (!s.mouse) {
            s.mouse = std::make_unique<Pointer>();
            s.mouse->data.pointerId = MOUSE_POINTER;
        }
        Pointer& m = *s.mouse;
        // The delta must be taken before the position is overwritten.
        m.data.delta = Input::mousePosition() - m.data.position;
        m.data.position = Input::mousePosition();
        GameObject* over = raycastTop(m.data.position);
        m.data.pointerCurrentRaycast = over;
        updateHover(m, over);
        const Vec2 wheel = Input::mouseScrollDelta();
        if (wheel.x != 0.0f || wheel.y != 0.0f) {
            m.data.scrollDelta = wheel;
            // The wheel goes to the nearest scroll handler at or above the hovered object, so it
            // works over a list's items too.
            if (GameObject* target = findHandler<ScrollHandler>(over))
                execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.onScroll(m.data); });
        }
    } else if (s.mouse) {
        updateHover(*s.mouse, nullptr);
    }

    for (auto& [id, p] : s.pointers)
        p->seen = false;
    for (const Touch& t : Input::touches()) {
        auto it = s.pointers.find(t.fingerId);
        // An unknown id counts as a new press even without Began, which happens when a finger was
        // already down as the system was enabled or reset.
        if (t.phase == TouchPhase::Began || it == s.pointers.end()) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                if (it == s.pointers.end())
                    continue; // lifted before we ever saw it go down
            } else {
                if (it != s.pointers.end())
                    pointerUp(*it->second, true); // a new touch reusing a live id
                auto p = std::make_unique<Pointer>();
                p->data.pointerId = t.fingerId;
                // Starting at the touch position makes the next delta the real movement instead of
                // a jump from the origin.
                p->data.position = t.position;
                it = s.pointers.insert_or_assign(t.fingerId, std::move(p)).first;
                // Without this mark the sweep at the end would cancel the new pointer in the same
                // frame.
                it->second->seen = true;
                pointerDown(*it->second);
                continue;
            }
        }
        Pointer& p = *it->second;
        p.seen = true;
        p.data.delta = t.position - p.data.position;
        p.data.position = t.position;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            pointerMove(p);
        } else {
            // The last movement is delivered before the release; a canceled touch skips it.
            if (t.phase == TouchPhase::Ended)
                pointerMove(p);
            pointerUp(p, t.phase == TouchPhase::Canceled);
            // Marks the pointer for removal. pointerUp() has cleared press and drag, so the sweep
            // does not send a second release.
            p.seen = false;
        }
    }
    // Pointers whose touch vanished (or ended above) are done.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        if (!it->second->seen) {
            if (it->second->press || it->second->drag)
                pointerUp(*it->second, true);
            it = s.pointers.erase(it);
        } else {
            ++it;
        }
    }
}

// Pointers are dropped without up, exit or end drag events.
void EventSystem::reset() {
    State& s = state();
    s.pointers.clear();
    s.mouse.reset();
    s.selected.reset();
    s.dragThreshold = 0.0f;
    s.enabled = true;
    s.lastFrame = -1;
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{"engine::EventSystem",
                                                     engine::StaticState::Stage::Platform,
                                                     [] { engine::EventSystem::reset(); }};
} // namespace
