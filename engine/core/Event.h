// Multicast events with RAII connections. Raising walks a snapshot of the handlers, so a
// handler may subscribe or unsubscribe others (or itself) while the event is raised; a handler
// removed during a raise is not called afterwards.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
    bool alive = true;
    virtual ~SlotBase() = default;
};
struct EventCore {
    std::vector<std::shared_ptr<SlotBase>> slots;
    void remove(const SlotBase* slot) {
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [slot](const auto& s) { return s.get() == slot; }),
                    slots.end());
    }
};
} // namespace detail

// Owns one subscription; it ends when the connection is destroyed or disconnected. It may
// outlive its event safely.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, std::weak_ptr<detail::SlotBase> slot)
        : mCore(std::move(core)), mSlot(std::move(slot)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            mCore = std::move(other.mCore);
            mSlot = std::move(other.mSlot);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto slot = mSlot.lock()) {
            slot->alive = false;
            if (auto core = mCore.lock())
                core->remove(slot.get());
        }
        mSlot.reset();
        mCore.reset();
    }
    bool connected() const {
        auto slot = mSlot.lock();
        return slot && slot->alive && !mCore.expired();
    }

  private:
    std::weak_ptr<detail::EventCore> mCore;
    std::weak_ptr<detail::SlotBase> mSlot;
};

template <typename... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : mCore(std::make_shared<detail::EventCore>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& s : mCore->slots)
            s->alive = false;
    }

    [[nodiscard]] Connection subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        mCore->slots.push_back(slot);
        return Connection(mCore, slot);
    }

    void raise(Args... args) const {
        if (mCore->slots.empty())
            return;
        auto snapshot = mCore->slots;
        for (auto& s : snapshot) {
            if (s->alive)
                static_cast<Slot&>(*s).handler(args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

    size_t subscriberCount() const { return mCore->slots.size(); }
    // Drops every subscription; their connections become inert.
    void clear() {
        for (auto& s : mCore->slots)
            s->alive = false;
        mCore->slots.clear();
    }

  private:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    std::shared_ptr<detail::EventCore> mCore;
};

} // namespace engine
