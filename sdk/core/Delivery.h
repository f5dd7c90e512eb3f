// How a test double hands back its answers: at once inside the call, on the next frame, or
// held until the test releases them, the three timings a real service may show.
#pragma once

#include "sdk/core/ServiceClock.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class Delivery {
  public:
    enum class Mode { Immediate, NextFrame, Manual };

    Delivery();
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    Mode mode() const { return mMode; }
    void setMode(Mode mode) { mMode = mode; }

    // Runs `work` as the mode says. `label` names it for pendingLabels().
    void deliver(std::string label, std::function<void()> work);

    // Held answers (Manual, or NextFrame before the frame came).
    size_t pending() const;
    std::vector<std::string> pendingLabels() const;
    // Runs the oldest held answer; false when none is held.
    bool releaseNext();
    // Runs every held answer, including any that they add; answers how many ran.
    int releaseAll();
    // Forgets held answers without running them (a service that never answers).
    void dropAll();

  private:
    struct Held {
        std::string label;
        std::function<void()> work;
        ServiceClock::TimerId timer = 0;
    };
    Mode mMode = Mode::Immediate;
    std::deque<std::shared_ptr<Held>> mHeld;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
