// Frame time state, advanced once per engine step.
#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {
// Keeps one process-wide set of clocks that advance moves forward once per call and the getters
// read back. Scaled and unscaled time run side by side, so a zero scale stops delta and time while
// realtime and the frame count go on. The totals are summed as doubles, and the float getters
// narrow them only on return.
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double realtime = 0.0;
    long long frames = 0;
    float scale = 1.0f;
};
TimeState& state() {
    static TimeState s;
    return s;
}
} // namespace

float Time::deltaTime() {
    return state().delta;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDelta;
}
float Time::time() {
    return static_cast<float>(state().time);
}
float Time::unscaledTime() {
    return static_cast<float>(state().realtime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realtime);
}
double Time::timeAsDouble() {
    return state().time;
}
double Time::realtimeAsDouble() {
    return state().realtime;
}
long long Time::frameCount() {
    return state().frames;
}
float Time::timeScale() {
    return state().scale;
}

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::warning(logLine("time scale refused: ", scale));
        return;
    }
    state().scale = scale;
}

void Time::advance(float dt) {
    // A platform hiccup (or a bad value) must not hurl every timer forward.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    // The cap comes before scaling, so the scaled delta may exceed it: a one second stall at scale
    // 2 gives 1/3 unscaled and 2/3 scaled.
    if (dt > MAXIMUM_DELTA_TIME)
        dt = MAXIMUM_DELTA_TIME;
    TimeState& s = state();
    s.frames += 1;
    s.unscaledDelta = dt;
    s.delta = dt * s.scale;
    s.realtime += dt;
    s.time += static_cast<double>(s.delta);
}

void Time::reset() {
    // The time scale goes back to 1 as well.
    state() = TimeState{};
}

} // namespace engine
