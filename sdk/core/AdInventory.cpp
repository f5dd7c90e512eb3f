// Load attempts and reloads of a simulated ad.
#include "sdk/core/AdInventory.h"

#include "engine/core/Log.h"

namespace sdk {

// Simulates loading by making attempts against the fill setting and using a clock timer to try
// again. The constructor makes the first attempt, a miss or consume() schedules the next, and a
// success stops the cycle until the ad is used.
AdInventory::AdInventory(std::string name, ServiceSettings::Fill fill, float reloadSeconds)
    : mState(std::make_shared<State>()) {
    mState->name = std::move(name);
    mState->fill = fill;
    // A negative or NaN time fails the comparison and becomes 0.
    mState->reloadSeconds = reloadSeconds > 0.0f ? reloadSeconds : 0.0f;
    attempt(mState);
}

AdInventory::~AdInventory() {
    if (mState->timer)
        ServiceClock::cancel(mState->timer);
}

void AdInventory::consume() {
    if (!mState->loaded)
        return;
    mState->loaded = false;
    schedule(mState);
}

void AdInventory::attempt(const std::shared_ptr<State>& state) {
    // The timer that led here has fired; left set, it would make schedule() return early and end
    // the retries.
    state->timer = 0;
    state->attempts += 1;
    if (state->fill.filled(state->attempts)) {
        state->loaded = true;
        state->missed = false;
        return;
    }
    // Once per dry spell: a "never" fill retries for ever and must not flood the log.
    if (!state->missed)
        engine::Log::info(engine::logLine("publisher ads: no ", state->name, " to load (fill ",
                                          state->fill.text(), ", attempt ", state->attempts, ")"));
    state->missed = true;
    schedule(state);
}

void AdInventory::schedule(const std::shared_ptr<State>& state) {
    if (state->timer)
        return;
    // The weak pointer keeps a pending timer from holding the state alive after its inventory is
    // gone.
    std::weak_ptr<State> weak = state;
    state->timer = ServiceClock::after(state->reloadSeconds, [weak] {
        if (auto s = weak.lock())
            attempt(s);
    });
}

} // namespace sdk
