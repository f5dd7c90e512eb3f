// Frame time as components read it. The engine advances it once per step with the platform's
// dt (fixed in headless runs), so time-driven behaviour is deterministic.
#pragma once

namespace engine {

class Time {
  public:
    // Scaled frame time (0 while paused by a zero time scale).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time since start-up.
    static float time();
    static float unscaledTime();
    // Unscaled time since start-up; driven by the frames' dt, not by a wall clock.
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static long long frameCount();
    static float timeScale();
    // Negative or non-finite scales are refused (logged).
    static void setTimeScale(float scale);

    // A frame longer than this (a stall, a breakpoint) counts as this long.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    // The engine's side.
    static void advance(float dt);
    static void reset();
};

} // namespace engine
