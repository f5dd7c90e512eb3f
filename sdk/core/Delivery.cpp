// Scripted answer timing for the test doubles.
#include "sdk/core/Delivery.h"

#include <algorithm>

namespace sdk {

// Runs an answer at once or queues it in mHeld, by the mode in force when deliver() is called; a
// later setMode() leaves queued answers as they are. A queued answer leaves through its frame
// timer, releaseNext() or dropAll(), and each path takes it off the queue, so it runs at most
// once. mAlive tells a timer that fires late that the object is gone.
Delivery::Delivery() : mAlive(std::make_shared<bool>(true)) {}

Delivery::~Delivery() {
    *mAlive = false;
    for (auto& h : mHeld)
        if (h->timer)
            ServiceClock::cancel(h->timer);
}

void Delivery::deliver(std::string label, std::function<void()> work) {
    if (mMode == Mode::Immediate) {
        if (work)
            work();
        return;
    }
    auto held = std::make_shared<Held>();
    held->label = std::move(label);
    held->work = std::move(work);
    mHeld.push_back(held);
    if (mMode == Mode::NextFrame) {
        std::weak_ptr<bool> alive = mAlive;
        std::weak_ptr<Held> weak = held;
        held->timer = ServiceClock::nextFrame([this, alive, weak] {
            auto h = weak.lock();
            if (alive.expired() || !*alive.lock() || !h)
                return;
            auto it = std::find(mHeld.begin(), mHeld.end(), h);
            if (it == mHeld.end())
                return;
            // Taken off before it runs, so the work may call deliver() or releaseNext() without
            // meeting this entry again.
            mHeld.erase(it);
            if (h->work)
                h->work();
        });
    }
}

size_t Delivery::pending() const {
    return mHeld.size();
}

std::vector<std::string> Delivery::pendingLabels() const {
    std::vector<std::string> out;
    for (const auto& h : mHeld)
        out.push_back(h->label);
    return out;
}

bool Delivery::releaseNext() {
    if (mHeld.empty())
        return false;
    auto h = mHeld.front();
    mHeld.pop_front();
    // A NextFrame answer released early must not come up again when its frame arrives.
    if (h->timer)
        ServiceClock::cancel(h->timer);
    if (h->work)
        h->work();
    return true;
}

int Delivery::releaseAll() {
    int n = 0;
    while (releaseNext())
        ++n;
    return n;
}

void Delivery::dropAll() {
    for (auto& h : mHeld)
        if (h->timer)
            ServiceClock::cancel(h->timer);
    mHeld.clear();
}

} // namespace sdk
