// The frame's input state. Raw events are queued as the platform reports them and folded into
// the state at the start of the frame. A button, key or touch changes at most once per frame:
// a press and release that arrive in the same frame are split over two frames, so a quick
// click is never lost between two updates.
#include "engine/input/Input.h"

#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Turns queued device reports, injected touches and script events into the answers the getters
// give for one frame. The report functions, injectTouch and releaseAll only append to a queue.
// beginFrame clears the last frame's edges, adds the script events that are due, and applies the
// queue in order until an event has to wait. It then copies the live touches for callers and
// merges the real mouse buttons with the touches. Everything shares one state object without a
// lock, so reports, beginFrame and getters belong on one thread.
constexpr int KEY_COUNT = static_cast<int>(KeyCode::Count);

// Part of a touch's identity: injected finger 0 and platform finger 0 are different touches.
enum class Source { Finger, Injected, Mouse };

// platformFinger is the key within its source and differs from touch.fingerId, the number callers
// see. changedThisFrame marks a begin, an end or a cancel but not a move, and makes a further
// change wait.
struct TouchState {
    Touch touch;
    Source source = Source::Finger;
    int64_t platformFinger = 0;
    bool changedThisFrame = false;
};

// One flat record for all kinds; each kind fills only the fields it needs, and the wheel carries
// its delta in position.
struct RawEvent {
    enum class Kind { MouseMove, MouseButton, Wheel, Key, Finger, Inject, ReleaseAll };
    Kind kind = Kind::MouseMove;
    Vec2 position;
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
    int64_t finger = 0;
    TouchPhase phase = TouchPhase::Began;
};

// The real* members follow the device alone, while held, down and up also include touches acting
// as the left button. An ended touch stays in live until the next beginFrame so that callers can
// see it end.
struct InputState {
    std::vector<RawEvent> queue;
    std::vector<TouchState> live;
    std::vector<Touch> frameTouches;

    Vec2 mousePosition;
    // Kept apart because a touch may overwrite mousePosition, while a real click must begin its
    // touch where the real pointer is.
    Vec2 realMousePosition;
    std::array<bool, Input::MOUSE_BUTTONS> realHeld{};
    std::array<bool, Input::MOUSE_BUTTONS> realChanged{};
    std::array<bool, Input::MOUSE_BUTTONS> held{};
    std::array<bool, Input::MOUSE_BUTTONS> down{};
    std::array<bool, Input::MOUSE_BUTTONS> up{};
    Vec2 wheel;

    std::array<bool, KEY_COUNT> keyHeld{};
    std::array<bool, KEY_COUNT> keyDown{};
    std::array<bool, KEY_COUNT> keyUp{};

    bool mousePresent = true;
    bool touchSupported = false;
    bool mouseAsTouch = true;
    bool simulateMouse = true;

    std::optional<InputScript> script;
    size_t scriptNext = 0;

    int64_t frame = 0;
    double time = 0.0;
    // Far enough in the past that the first touch does not count as a repeated tap.
    double lastTapTime = -1e9;
    Vec2 lastTapPosition;
    int lastTapCount = 0;
};

// Created on first use, so code running during static initialization can call it too.
InputState& state() {
    static InputState s;
    return s;
}

// Zero and values outside the table give -1, which callers check before indexing.
int keyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < KEY_COUNT ? i : -1;
}

bool validButton(int button) {
    return button >= 0 && button < Input::MOUSE_BUTTONS;
}

bool activePhase(TouchPhase p) {
    return p != TouchPhase::Ended && p != TouchPhase::Canceled;
}

// Live touches are found by their source's own key: the platform's finger, the injected
// finger number, or the mouse.
TouchState* findTouch(Source source, int64_t id) {
    for (auto& t : state().live) {
        // Ended touches are still listed for the rest of the frame but are passed over, so a late
        // move cannot alter them.
        if (t.source == source && t.platformFinger == id && activePhase(t.touch.phase))
            return &t;
    }
    return nullptr;
}

// Counts ended touches as well, so an id shown ending this frame is not given to a new touch in
// the same frame.
bool idInUse(int id) {
    for (const auto& t : state().live)
        if (t.touch.fingerId == id)
            return true;
    return false;
}

// With ids 0, 1 and 3 taken the answer is 2.
int smallestFreeId() {
    int id = 0;
    while (idInUse(id))
        ++id;
    return id;
}

bool anyActiveTouch(bool includeMouse) {
    for (const auto& t : state().live)
        if (activePhase(t.touch.phase) && (includeMouse || t.source != Source::Mouse))
            return true;
    return false;
}

// The returned reference points into the live list and holds only until the next touch is added or
// removed.
TouchState& beginTouch(Source source, int64_t key, int id, Vec2 position, TouchPhase phase) {
    InputState& s = state();
    TouchState t;
    t.source = source;
    t.platformFinger = key;
    t.touch.fingerId = id;
    t.touch.position = position;
    t.touch.phase = phase;
    t.changedThisFrame = true;
    // Measured from where and when the last touch ended to where this one begins. If that touch
    // had a count of 1 and both limits hold, this one gets 2; otherwise counting restarts at 1.
    const bool repeat = s.time - s.lastTapTime <= Input::MULTI_TAP_SECONDS &&
                        (position - s.lastTapPosition).length() <= Input::MULTI_TAP_PIXELS;
    t.touch.tapCount = repeat ? s.lastTapCount + 1 : 1;
    s.live.push_back(t);
    return s.live.back();
}

// Deltas add up over the frame: moves from 10 to 14 to 20 report 10. A touch that began this frame
// keeps its Began phase however far it moves, so callers do not miss the start.
void moveTouch(TouchState& t, Vec2 position) {
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    if (t.touch.phase == TouchPhase::Stationary)
        t.touch.phase = TouchPhase::Moved;
}

void endTouch(TouchState& t, TouchPhase phase, Vec2 position) {
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    t.touch.phase = phase;
    t.changedThisFrame = true;
    // A canceled touch leaves the tap memory as it was, so it does not count towards a double tap.
    if (phase == TouchPhase::Ended) {
        InputState& s = state();
        s.lastTapTime = s.time;
        s.lastTapPosition = position;
        s.lastTapCount = t.touch.tapCount;
    }
}

// A touch event for a touch that already began or ended this frame waits for the next frame.
// Answers false when the event has to wait.
bool applyTouch(Source source, int64_t key, TouchPhase phase, Vec2 position) {
    TouchState* t = findTouch(source, key);
    if (!t) {
        // An ended touch of the same finger still shows this frame: its successor waits.
        for (const auto& old : state().live)
            if (old.source == source && old.changedThisFrame && old.platformFinger == key)
                return false;
    }
    switch (phase) {
    case TouchPhase::Began:
        if (t) {
            moveTouch(*t, position); // a repeated down for a held finger only moves it
            return true;
        }
        // A new finger shares the creation code below, which keeps Began as its phase.
        [[fallthrough]];
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (t) {
            moveTouch(*t, position);
            return true;
        }
        {
            // A touch first seen while already moving keeps that phase, like a platform that
            // missed its start.
            // Injected fingers keep their number as the id unless another touch holds it.
            int id = static_cast<int>(key);
            if (source == Source::Finger || idInUse(id))
                id = smallestFreeId();
            beginTouch(source, key, id, position,
                       phase == TouchPhase::Began ? TouchPhase::Began : TouchPhase::Moved);
        }
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!t)
            return true; // nothing to lift
        // Still active and already changed means it began this frame; the lift waits so that both
        // phases are seen.
        if (t->changedThisFrame)
            return false;
        endTouch(*t, phase, position);
        return true;
    }
    return true;
}

bool applyMouseButton(int button, bool down) {
    InputState& s = state();
    // Unknown buttons and reports that change nothing are used up here; making them wait would
    // hold back the whole queue.
    if (!validButton(button) || s.realHeld[button] == down)
        return true;
    if (s.realChanged[button])
        return false;
    if (button == static_cast<int>(MouseButton::Left) && s.mouseAsTouch) {
        if (down) {
            // While a finger is down the mouse makes no touch of its own. Its later release finds
            // none and only changes the button.
            if (!anyActiveTouch(false)) {
                // Only the visible id may differ; the key stays MOUSE_TOUCH_ID, by which moves and
                // the release find this touch.
                const int id =
                    idInUse(Input::MOUSE_TOUCH_ID) ? smallestFreeId() : Input::MOUSE_TOUCH_ID;
                beginTouch(Source::Mouse, Input::MOUSE_TOUCH_ID, id, s.realMousePosition,
                           TouchPhase::Began);
            }
        } else if (TouchState* t = findTouch(Source::Mouse, Input::MOUSE_TOUCH_ID)) {
            // Returns before realHeld is written, so the retry next frame still sees the release
            // as a change.
            if (t->changedThisFrame)
                return false;
            endTouch(*t, TouchPhase::Ended, s.realMousePosition);
        }
    }
    s.realHeld[button] = down;
    s.realChanged[button] = true;
    return true;
}

// Touches are canceled, not ended, so no tap is remembered. Mouse buttons need no edge here:
// beginFrame finds them by comparing with the last frame.
void applyReleaseAll() {
    InputState& s = state();
    for (auto& t : s.live)
        if (activePhase(t.touch.phase)) {
            t.touch.phase = TouchPhase::Canceled;
            t.changedThisFrame = true;
        }
    s.realHeld.fill(false);
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (s.keyHeld[k])
            s.keyUp[k] = true;
        s.keyHeld[k] = false;
    }
}

// Answers false when the event must wait for the next frame.
bool apply(const RawEvent& e) {
    InputState& s = state();
    switch (e.kind) {
    case RawEvent::Kind::MouseMove:
        // Both positions are set; beginFrame may then replace mousePosition with a touch's.
        s.realMousePosition = e.position;
        s.mousePosition = e.position;
        if (TouchState* t = findTouch(Source::Mouse, Input::MOUSE_TOUCH_ID))
            moveTouch(*t, e.position);
        return true;
    case RawEvent::Kind::MouseButton:
        return applyMouseButton(e.button, e.down);
    case RawEvent::Kind::Wheel:
        // Several wheel reports in one frame add up.
        s.wheel += e.position;
        return true;
    case RawEvent::Kind::Key: {
        const int k = keyIndex(e.key);
        // Repeated downs from a held key stop here, so getKeyDown answers once per press.
        if (k < 0 || s.keyHeld[k] == e.down)
            return true;
        // The key already changed this frame. A second change would show both edges at once, so it
        // waits.
        if (s.keyDown[k] || s.keyUp[k])
            return false;
        s.keyHeld[k] = e.down;
        (e.down ? s.keyDown : s.keyUp)[k] = true;
        return true;
    }
    case RawEvent::Kind::Finger:
        return applyTouch(Source::Finger, e.finger, e.phase, e.position);
    case RawEvent::Kind::Inject:
        return applyTouch(Source::Injected, e.finger, e.phase, e.position);
    case RawEvent::Kind::ReleaseAll:
        applyReleaseAll();
        return true;
    }
    return true;
}

void queueScriptEvents() {
    InputState& s = state();
    if (!s.script)
        return;
    const auto& events = s.script->events();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Relies on the events being sorted by frame. Comparing with <= also takes those whose frame
    // has already passed, and scriptNext makes sure each is queued once.
    while (s.scriptNext < events.size() && events[s.scriptNext].frame <= s.frame) {
        const auto& e = events[s.scriptNext++];
        RawEvent raw;
        raw.kind = RawEvent::Kind::Inject;
        raw.finger = e.finger;
        raw.phase = e.phase;
        // The screen size is read anew each frame, so positions follow a resized screen.
        raw.position = InputScript::toScreen(e.position, w, h);
        s.queue.push_back(raw);
    }
}

void push(const RawEvent& e) {
    state().queue.push_back(e);
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(state().frameTouches.size());
}

// An index out of range answers a default Touch, so a caller that must tell the difference checks
// touchCount() first.
Touch Input::getTouch(int index) {
    const auto& touches = state().frameTouches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        return Touch{};
    return touches[static_cast<size_t>(index)];
}

// Refers to the frame's own list, which the next beginFrame refills; copy what has to last longer.
const std::vector<Touch>& Input::touches() {
    return state().frameTouches;
}

Vec2 Input::mousePosition() {
    return state().mousePosition;
}
// Button 0 also answers for touches while mouse simulation is on.
bool Input::getMouseButton(int b) {
    return validButton(b) && state().held[b];
}
bool Input::getMouseButtonDown(int b) {
    return validButton(b) && state().down[b];
}
bool Input::getMouseButtonUp(int b) {
    return validButton(b) && state().up[b];
}
Vec2 Input::mouseScrollDelta() {
    return state().wheel;
}

bool Input::getKey(KeyCode key) {
    const int k = keyIndex(key);
    return k >= 0 && state().keyHeld[k];
}
bool Input::getKeyDown(KeyCode key) {
    const int k = keyIndex(key);
    return k >= 0 && state().keyDown[k];
}
bool Input::getKeyUp(KeyCode key) {
    const int k = keyIndex(key);
    return k >= 0 && state().keyUp[k];
}

bool Input::mousePresent() {
    return state().mousePresent;
}
bool Input::touchSupported() {
    return state().touchSupported;
}
// Only changes what mousePresent() answers; mouse events are applied either way.
void Input::setMousePresent(bool present) {
    state().mousePresent = present;
}
void Input::setTouchSupported(bool supported) {
    state().touchSupported = supported;
}
// Read when a queued button event is applied, so it also affects presses reported earlier but not
// yet seen.
void Input::setMouseAsTouch(bool enabled) {
    state().mouseAsTouch = enabled;
}
bool Input::mouseAsTouch() {
    return state().mouseAsTouch;
}
void Input::setSimulateMouseWithTouches(bool enabled) {
    state().simulateMouse = enabled;
}

// Like the other reports this only queues; mousePosition() changes at the next beginFrame.
void Input::reportMouseMove(Vec2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::MouseMove;
    e.position = position;
    push(e);
}

void Input::reportMouseButton(int button, bool down) {
    RawEvent e;
    e.kind = RawEvent::Kind::MouseButton;
    e.button = button;
    e.down = down;
    push(e);
}

void Input::reportMouseWheel(Vec2 delta) {
    RawEvent e;
    e.kind = RawEvent::Kind::Wheel;
    e.position = delta;
    push(e);
}

void Input::reportKey(KeyCode key, bool down) {
    RawEvent e;
    e.kind = RawEvent::Kind::Key;
    e.key = key;
    e.down = down;
    push(e);
}

// The finger number only has to be the same from down to lift; callers see a small id chosen in
// applyTouch.
void Input::reportFinger(int64_t platformFinger, TouchPhase phase, Vec2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::Finger;
    e.finger = platformFinger;
    e.phase = phase;
    e.position = position;
    push(e);
}

void Input::injectTouch(int finger, TouchPhase phase, Vec2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::Inject;
    e.finger = finger;
    e.phase = phase;
    e.position = position;
    push(e);
}

// Takes its place in the queue: earlier presses are applied first, and presses reported afterwards
// stay held.
void Input::releaseAll() {
    RawEvent e;
    e.kind = RawEvent::Kind::ReleaseAll;
    push(e);
}

// Restarts at the script's first event but leaves the frame counter alone, so a script set at
// frame 100 has all its events up to frame 100 due at the next beginFrame.
void Input::setScript(std::optional<InputScript> script) {
    state().script = std::move(script);
    state().scriptNext = 0;
}

void Input::beginFrame(float dt) {
    InputState& s = state();
    // This clock times repeated taps. It adds up frame times, so a zero or negative step leaves it
    // standing.
    if (dt > 0.0f)
        s.time += dt;

    // Last frame's edges and lifted touches are over.
    s.down.fill(false);
    s.up.fill(false);
    s.realChanged.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.wheel = {};
    s.live.erase(std::remove_if(s.live.begin(), s.live.end(),
                                [](const TouchState& t) { return !activePhase(t.touch.phase); }),
                 s.live.end());
    // Must come before the new events: moveTouch turns Stationary into Moved, so a finger without
    // events correctly reads as still.
    for (auto& t : s.live) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.changedThisFrame = false;
    }

    // Script events line up behind those held over from the last frame and those reported since.
    queueScriptEvents();
    std::vector<RawEvent> events;
    // Emptying the queue first lets held-back events return to it without disturbing the loop
    // below.
    events.swap(s.queue);
    for (size_t i = 0; i < events.size(); ++i) {
        // A down, up and down of one button reported together take three frames, one change in
        // each.
        if (!apply(events[i])) {
            // Keep the order: this event and all after it are seen next frame.
            s.queue.insert(s.queue.begin(), events.begin() + static_cast<std::ptrdiff_t>(i),
                           events.end());
            break;
        }
    }

    s.frameTouches.clear();
    // The oldest touch not made by the mouse. The pointer stays good because live is not changed
    // in the rest of the function.
    const Touch* firstOther = nullptr;
    bool othersHeld = false;
    for (const auto& t : s.live) {
        s.frameTouches.push_back(t.touch);
        if (t.source != Source::Mouse) {
            if (!firstOther)
                firstOther = &t.touch;
            othersHeld = othersHeld || activePhase(t.touch.phase);
        }
    }

    std::array<bool, MOUSE_BUTTONS> held = s.realHeld;
    // A finger lifted this frame is still listed, so the position moves to where it lifted while
    // it no longer holds the button; the up edge is seen at the right place.
    if (s.simulateMouse && firstOther) {
        s.mousePosition = firstOther->position;
        held[0] = held[0] || othersHeld;
    }
    // Edges come from the merged state, so lifting one finger while another stays down, or while
    // the real button is held, gives no up.
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        s.down[b] = held[b] && !s.held[b];
        s.up[b] = !held[b] && s.held[b];
    }
    s.held = held;
    // Raised last, so queueScriptEvents saw the old number: events for frame 0 are applied by the
    // first beginFrame.
    ++s.frame;
}

int64_t Input::frameIndex() {
    return state().frame;
}

// Also drops waiting events, the script, the clock and the settings, which return to their
// defaults.
void Input::reset() {
    state() = InputState{};
}

} // namespace engine

namespace {
// Constructed during static initialization, it hands StaticState the function that resets the
// input.
const engine::StaticState::Registration registration{
    "engine::Input", engine::StaticState::Stage::Platform, [] { engine::Input::reset(); }};
} // namespace
