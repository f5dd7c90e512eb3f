// Coroutine plumbing for sequences: suspension records what to wait for, the runner resumes
// the innermost frame when the wait is over, nested tasks hand control down and back up.
#include "engine/core/Sequence.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <vector>

namespace engine {

namespace {
// A wait of a few microseconds more than the target must not cost a whole frame.
constexpr double TIME_EPSILON = 1e-6;

// The runner only observes sequences: the weak pointers let a state die as soon as its last shared
// owner drops it, and runPass() removes the leftovers. endOfFramePass numbers the end-of-frame
// steps, so that a wait can tell the pass it was issued in from a later one.
struct RunnerState {
    std::vector<std::weak_ptr<detail::SequenceState>> sequences;
    long long endOfFramePass = 0;
};
RunnerState& runner() {
    static RunnerState s;
    return s;
}
} // namespace

namespace detail {

SequenceState::~SequenceState() {
    // Destroying the outermost frame destroys the nested tasks it holds as locals.
    if (root)
        root.destroy();
}

bool SequenceState::ready(bool endOfFramePass) const {
    if (finished || stopped)
        return false;
    // runEndOfFrame() raises the counter before its pass. A wait issued at count 5 is ready in
    // pass 6 of the same frame, while one issued during pass 6 records 6 and has to wait for pass
    // 7.
    if (kind == WaitKind::EndOfFrame)
        return endOfFramePass && runner().endOfFramePass > frame;
    if (endOfFramePass)
        return false;
    // Keeps a zero or very short wait from resuming in the frame that issued it.
    if (Time::frameCount() <= frame)
        return false;
    switch (kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        // With until at 2.5, a frame at 2.4999995 already counts as due, because adding the
        // epsilon gives 2.5000005.
        return Time::timeAsDouble() + TIME_EPSILON >= until;
    case WaitKind::Realtime:
        return Time::realtimeAsDouble() + TIME_EPSILON >= until;
    case WaitKind::While:
        // An empty predicate ends the wait instead of blocking the sequence forever.
        return !predicate || !predicate();
    case WaitKind::Until:
        return !predicate || predicate();
    case WaitKind::EndOfFrame:
        break;
    }
    return false;
}

bool SequenceState::step() {
    if (finished || stopped || !current)
        return false;
    // The old wait is cleared before resuming because the coroutine records its next wait during
    // resume(); clearing afterwards would erase that one.
    kind = WaitKind::None;
    predicate = nullptr;
    running = true;
    current.resume();
    running = false;
    // Only the root decides normal completion, since a nested task that ends passes control to its
    // parent within the same resume(). After a failure, finished is already set by
    // unhandled_exception().
    if (root.done())
        finished = true;
    return !finished && !stopped;
}

} // namespace detail

std::coroutine_handle<>
Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished state here means the task failed, so its parent must not continue as if the child
    // had succeeded. Without a parent to go to, the no-op handle returns control to step().
    if (p.continuation && p.state && !p.state->finished) {
        p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    // A failing sequence ends; it must not take the frame down with it.
    std::string what = "unknown error";
    // Rethrowing is the way to learn the type of the exception being handled, which is still
    // active while the coroutine machinery calls this method.
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::error(logLine("sequence failed: ", what));
    if (state)
        state->finished = true;
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (mHandle)
            mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

Task::~Task() {
    if (mHandle)
        mHandle.destroy();
}

// The child joins the parent's sequence, remembers whom to resume at its end and starts at once,
// because returning its handle transfers control to it. The frame still belongs to the Task being
// awaited, not to the sequence.
std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    detail::SequenceState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state)
        state->current = child;
    return child;
}

bool SequenceHandle::running() const {
    auto state = mState.lock();
    return state && !state->finished && !state->stopped;
}

// Stopping does not interrupt code that is running: a sequence that stops itself continues to its
// next suspension and is then not resumed. The locked pointer keeps the state valid while the
// owner forgets it.
void SequenceHandle::stop() {
    auto state = mState.lock();
    if (!state)
        return;
    state->stopped = true;
    if (state->owner)
        state->owner->forgetSequence(state.get());
    mState.reset();
}

// A condition that already holds costs no frame, as the coroutine does not suspend. The other
// kinds suspend even for zero seconds.
bool WaitAwaiter::await_ready() const {
    switch (kind) {
    case detail::WaitKind::While:
        return !predicate || !predicate();
    case detail::WaitKind::Until:
        return !predicate || predicate();
    default:
        return false;
    }
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    detail::SequenceState* state = h.promise().state;
    if (!state) {
        // Awaited by a task that is not running as a sequence: nobody will ever resume it.
        Log::error("sequence: a wait outside a running sequence never resumes");
        return;
    }
    state->current = h;
    state->kind = kind;
    state->predicate = predicate;
    if (kind == detail::WaitKind::EndOfFrame) {
        state->frame = runner().endOfFramePass;
    } else {
        state->frame = Time::frameCount();
        // The deadline is absolute and fixed here: wait(0.5f) issued at time 2.0 is due at 2.5,
        // however long the frames in between are.
        if (kind == detail::WaitKind::Seconds)
            state->until = Time::timeAsDouble() + static_cast<double>(seconds);
        else if (kind == detail::WaitKind::Realtime)
            state->until = Time::realtimeAsDouble() + static_cast<double>(seconds);
    }
}

WaitAwaiter wait(float seconds) {
    return {detail::WaitKind::Seconds, seconds, nullptr};
}
WaitAwaiter waitRealtime(float seconds) {
    return {detail::WaitKind::Realtime, seconds, nullptr};
}
WaitAwaiter nextFrame() {
    return {detail::WaitKind::NextFrame, 0.0f, nullptr};
}
WaitAwaiter endOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0.0f, nullptr};
}
WaitAwaiter waitWhile(std::function<bool()> predicate) {
    return {detail::WaitKind::While, 0.0f, std::move(predicate)};
}
WaitAwaiter waitUntil(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0.0f, std::move(predicate)};
}

std::shared_ptr<detail::SequenceState> SequenceRunner::start(Component* owner, Task task) {
    if (!task.valid() || task.done())
        return nullptr;
    auto state = std::make_shared<detail::SequenceState>();
    // The state takes over the frame from the task, otherwise both would destroy it. The promise
    // can hold a plain pointer back because the frame is destroyed by the state's own destructor.
    Task::Handle handle = task.release();
    handle.promise().state = state.get();
    state->root = handle;
    state->current = handle;
    state->owner = owner;
    runner().sequences.push_back(state);
    // The task may finish in this first step, so the returned state can already be over. Its list
    // entry then stays until the next pass.
    state->step();
    return state;
}

void SequenceRunner::runPass(bool endOfFramePass) {
    // A snapshot: sequences started during the pass already ran to their first wait.
    auto snapshot = runner().sequences;
    for (auto& weak : snapshot) {
        // This shared pointer keeps the coroutine frame alive through step(), even if the sequence
        // stops itself and its owner lets go of it.
        auto state = weak.lock();
        if (!state || !state->ready(endOfFramePass))
            continue;
        if (!state->step() && state->owner)
            state->owner->forgetSequence(state.get());
    }
    // The live list is pruned, not the snapshot, so sequences added during the pass are kept.
    auto& list = runner().sequences;
    std::erase_if(list, [](const std::weak_ptr<detail::SequenceState>& w) {
        auto s = w.lock();
        return !s || s->finished || s->stopped;
    });
}

void SequenceRunner::runSequences() {
    runPass(false);
}

void SequenceRunner::runEndOfFrame() {
    runner().endOfFramePass += 1;
    runPass(true);
}

long long SequenceRunner::endOfFramePass() {
    return runner().endOfFramePass;
}

size_t SequenceRunner::count() {
    size_t n = 0;
    for (auto& w : runner().sequences)
        if (auto s = w.lock(); s && !s->finished && !s->stopped)
            ++n;
    return n;
}

// Only drops the runner's references: the coroutines live on with their owners but are no longer
// resumed. The pass counter keeps its value.
void SequenceRunner::clear() {
    runner().sequences.clear();
}

} // namespace engine
