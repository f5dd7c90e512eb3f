// The inert mediation: every subscriber hears "initialized" on the next frame.
#include "sdk/mediation/NullAdMediation.h"

#include "sdk/core/ServiceClock.h"

namespace sdk {

// Answers subscribers through one event, raised by a timer on the next clock frame and then
// emptied, so each handler is called at most once.
NullAdMediation::NullAdMediation() : mAlive(std::make_shared<bool>(true)) {}

NullAdMediation::~NullAdMediation() {
    *mAlive = false;
    if (mLateTimer)
        ServiceClock::cancel(mLateTimer);
}

engine::Connection NullAdMediation::subscribeInitialized(Initialized handler) {
    engine::Connection c =
        mLate.subscribe([handler = std::move(handler)](const std::string& configuration) {
            handler(configuration);
        });
    // One pending timer serves all who subscribe before it fires; a zero id means none is
    // scheduled.
    if (!mLateTimer) {
        std::weak_ptr<bool> alive = mAlive;
        mLateTimer = ServiceClock::nextFrame([this, alive] {
            if (alive.expired())
                return;
            mLateTimer = 0;
            mLate.raise("{}");
            mLate.clear();
        });
    }
    return c;
}

} // namespace sdk
