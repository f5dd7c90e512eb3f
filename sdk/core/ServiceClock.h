// The stand-ins' timers: countdowns, reload delays and "ready after N ms" all run here, in
// unscaled frame time, so a paused game still finishes an ad and a fixed-dt run is
// deterministic. The clock advances once per engine frame; tests may advance it by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sdk {

class ServiceClock {
  public:
    using TimerId = uint64_t;
    using Work = std::function<void()>;

    // Runs `work` once, at the first frame whose clock has passed `seconds` from now, and never
    // in the frame that scheduled it. Answers an id for cancel().
    static TimerId after(float seconds, Work work);
    // The next frame.
    static TimerId nextFrame(Work work) { return after(0.0f, std::move(work)); }
    // False when the timer already ran or was never scheduled.
    static bool cancel(TimerId id);

    // One frame of `seconds`. The engine's frame calls this once the clock is attached.
    static void advance(float seconds);
    static double now();
    static size_t pending();

    // Hooks the clock to the engine's frame (idempotent; done by the first after()). Tests that
    // drive the clock by hand call detach() so frames do not advance it twice.
    static void attach();
    static void detach();

    // Drops every timer and starts from zero (tests, a new run).
    static void reset();
};

} // namespace sdk
