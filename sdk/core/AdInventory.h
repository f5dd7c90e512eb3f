// Whether a simulated ad is loaded. A load attempt finds an ad as the fill setting says
// (always, never, every n-th attempt); an attempt that finds none is retried after the reload
// time, and so is the next load after a show. The first attempt is made at once, so with the
// defaults an ad is there from the start.
#pragma once

#include "sdk/core/ServiceClock.h"
#include "sdk/core/ServiceSettings.h"

#include <memory>
#include <string>

namespace sdk {

class AdInventory {
  public:
    AdInventory(std::string name, ServiceSettings::Fill fill, float reloadSeconds);
    ~AdInventory();
    AdInventory(const AdInventory&) = delete;
    AdInventory& operator=(const AdInventory&) = delete;

    bool available() const { return mState->loaded; }
    // A show used the loaded ad; the next one loads after the reload time.
    void consume();
    int attempts() const { return mState->attempts; }

  private:
    struct State {
        std::string name;
        ServiceSettings::Fill fill;
        float reloadSeconds = 0.0f;
        bool loaded = false;
        int attempts = 0;
        bool missed = false;
        ServiceClock::TimerId timer = 0;
    };
    static void attempt(const std::shared_ptr<State>& state);
    static void schedule(const std::shared_ptr<State>& state);

    std::shared_ptr<State> mState;
};

} // namespace sdk
