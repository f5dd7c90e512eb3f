// Timers of the stand-ins, advanced from the engine's render step, which every frame reaches.
#include "sdk/core/ServiceClock.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdk {

namespace {

struct Entry {
    ServiceClock::TimerId id = 0;
    double due = 0.0;
    uint64_t tick = 0; // the frame that scheduled it: it never runs in that frame
    ServiceClock::Work work;
};

struct ClockState {
    double now = 0.0;
    uint64_t tick = 0;
    ServiceClock::TimerId nextId = 1;
    std::vector<Entry> entries;
    engine::Connection frameHook;
    bool detached = false;
};

// Never destroyed: services that outlive main's scope may still cancel their timers.
ClockState& state() {
    static ClockState* s = new ClockState();
    return *s;
}

} // namespace

ServiceClock::TimerId ServiceClock::after(float seconds, Work work) {
    ClockState& s = state();
    if (!s.detached)
        attach();
    if (!std::isfinite(seconds) || seconds < 0.0f)
        seconds = 0.0f;
    Entry e;
    e.id = s.nextId++;
    e.due = s.now + seconds;
    e.tick = s.tick;
    e.work = std::move(work);
    s.entries.push_back(std::move(e));
    return s.entries.back().id;
}

bool ServiceClock::cancel(TimerId id) {
    auto& entries = state().entries;
    auto it =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries.end())
        return false;
    entries.erase(it);
    return true;
}

void ServiceClock::advance(float seconds) {
    ClockState& s = state();
    if (!std::isfinite(seconds) || seconds < 0.0f)
        seconds = 0.0f;
    s.now += seconds;
    s.tick += 1;
    const uint64_t tick = s.tick;
    // Earliest first, ties in scheduling order; work scheduled while this runs waits a frame.
    for (;;) {
        auto best = s.entries.end();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
            if (it->tick >= tick || it->due > s.now + 1e-9)
                continue;
            if (best == s.entries.end() || it->due < best->due ||
                (it->due == best->due && it->id < best->id))
                best = it;
        }
        if (best == s.entries.end())
            break;
        Work work = std::move(best->work);
        s.entries.erase(best);
        if (work)
            work();
    }
}

double ServiceClock::now() {
    return state().now;
}
size_t ServiceClock::pending() {
    return state().entries.size();
}

void ServiceClock::attach() {
    ClockState& s = state();
    s.detached = false;
    if (s.frameHook.connected())
        return;
    s.frameHook = engine::Engine::onBeforeRender.subscribe(
        [] { ServiceClock::advance(engine::Time::unscaledDeltaTime()); });
}

void ServiceClock::detach() {
    ClockState& s = state();
    s.detached = true;
    s.frameHook.disconnect();
}

void ServiceClock::reset() {
    ClockState& s = state();
    s.entries.clear();
    s.now = 0.0;
    s.tick = 0;
}

} // namespace sdk
