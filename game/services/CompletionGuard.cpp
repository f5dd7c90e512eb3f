// The one-answer guard and its watchdog.
#include "game/services/CompletionGuard.h"

#include "engine/core/Log.h"
#include "sdk/core/ServiceClock.h"

#include <memory>

using engine::Log;
using engine::logLine;

namespace {

// The state of one request, shared by the wrapped callback and the watchdog. Both end in answer,
// where the first to arrive passes its result on and a later one is only logged.
struct Pending {
    std::string what;
    CompletionGuard::Done onDone;
    bool answered = false;
    sdk::ServiceClock::TimerId watchdog = 0;

    void answer(bool success, bool fromWatchdog) {
        if (answered) {
            Log::warning(logLine(what, ": a further answer (", success ? "true" : "false",
                                 ") from the service was dropped"));
            return;
        }
        // Set before the callback runs, so an answer that arrives from inside the callback is
        // already dropped as a further one.
        answered = true;
        // When the watchdog itself answers, its timer has already fired and there is nothing to
        // cancel.
        if (!fromWatchdog && watchdog)
            sdk::ServiceClock::cancel(watchdog);
        watchdog = 0;
        // Moved into a local so that whatever the callback captured is let go after this call,
        // even if the service keeps the wrapper for longer.
        CompletionGuard::Done done = std::move(onDone);
        onDone = nullptr;
        if (done)
            done(success);
    }
};

} // namespace

CompletionGuard::Done CompletionGuard::wrap(std::string what, Done onDone, float boundSeconds) {
    auto pending = std::make_shared<Pending>();
    pending->what = std::move(what);
    pending->onDone = std::move(onDone);
    // The watchdog holds the request too, so a service that drops the callback unanswered
    // still ends in an answer.
    pending->watchdog = sdk::ServiceClock::after(boundSeconds, [pending, boundSeconds] {
        // Leaves quietly here, because answer would log a warning about a dropped answer.
        if (pending->answered)
            return;
        Log::warning(logLine(pending->what, ": no answer from the service within ", boundSeconds,
                             " s; reported as failed"));
        pending->answer(false, true);
    });
    return [pending](bool success) { pending->answer(success, false); };
}
