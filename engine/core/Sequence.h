// Timed sequences as C++20 coroutines. A component starts one with startSequence(task()) and
// the coroutine suspends on the awaitables below; the engine resumes it in the sequences step
// of the frame (or at the end of the frame for endOfFrame()). A sequence belongs to its
// component: it ends with it and stops when its object is deactivated.
//
//     Task Fader::fadeOut() {
//         co_await wait(0.5f);
//         while (mAlpha > 0) { mAlpha -= Time::deltaTime(); co_await nextFrame(); }
//     }
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;

namespace detail {

// What a suspended sequence waits for.
enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, While, Until };

// One running sequence: owns the outermost coroutine frame and knows the innermost one, which
// is the frame to resume (nested tasks hand it down and back up).
struct SequenceState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;
    Component* owner = nullptr;
    WaitKind kind = WaitKind::None;
    double until = 0.0;  // Seconds / Realtime
    long long frame = 0; // frame (or end-of-frame pass) the wait was issued in
    std::function<bool()> predicate;
    bool running = false;  // inside resume(): must not be destroyed now
    bool finished = false; // ran to the end (or failed)
    bool stopped = false;  // stopped by its owner; destroyed once it is not running

    SequenceState() = default;
    SequenceState(const SequenceState&) = delete;
    SequenceState& operator=(const SequenceState&) = delete;
    ~SequenceState();

    // Whether its wait is over in this step (sequences step or end-of-frame step).
    bool ready(bool endOfFramePass) const;
    // Resumes the innermost frame once; answers false when the sequence is over.
    bool step();
};

} // namespace detail

// The return type of a sequence coroutine. Lazy: nothing runs until the task is started as a
// sequence or awaited by another task. Move-only; destroying it destroys the coroutine.
class [[nodiscard]] Task {
  public:
    struct promise_type {
        detail::SequenceState* state = nullptr;
        std::coroutine_handle<> continuation; // the awaiting task, for nested tasks

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : mHandle(h) {}
    Task(Task&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(mHandle); }
    bool done() const { return !mHandle || mHandle.done(); }
    // Gives up ownership of the coroutine frame (the sequence takes it).
    Handle release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

    // `co_await otherTask` runs the other task to its end inside this sequence.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{mHandle}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{mHandle}; }

  private:
    Handle mHandle;
};

// A started sequence, for stopping it or asking whether it still runs. Holding one does not
// keep the sequence alive.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceState> state)
        : mState(std::move(state)) {}
    // True while the sequence has neither finished nor been stopped.
    bool running() const;
    void stop();
    void reset() { mState.reset(); }

  private:
    friend class Component;
    std::weak_ptr<detail::SequenceState> mState;
};

// Awaitables. Each one is usable only inside a Task coroutine.
struct WaitAwaiter {
    detail::WaitKind kind;
    float seconds = 0.0f;
    std::function<bool()> predicate;
    bool await_ready() const;
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (never in the same frame).
WaitAwaiter wait(float seconds);
// The same in unscaled time, for pauses that run while the game time is stopped.
WaitAwaiter waitRealtime(float seconds);
// Resumes in the sequences step of the next frame.
WaitAwaiter nextFrame();
// Resumes at the end of this frame, after the sequences step and before deferred destroys.
WaitAwaiter endOfFrame();
// Checked at once and then once a frame: goes on as soon as the predicate is false.
// Keep the awaiter in a named local (`auto w = waitWhile(...); co_await w;`): g++ 12 destroys a
// temporary inside a co_await expression twice, so captured handles would be released twice.
WaitAwaiter waitWhile(std::function<bool()> predicate);
// Checked at once and then once a frame: goes on as soon as the predicate is true.
WaitAwaiter waitUntil(std::function<bool()> predicate);

// The engine's side: resumes the sequences whose wait is over.
class SequenceRunner {
  public:
    // Starts a task for its owner: runs it at once up to its first suspension.
    static std::shared_ptr<detail::SequenceState> start(Component* owner, Task task);
    static void runSequences();
    static void runEndOfFrame();
    static long long endOfFramePass();
    // How many sequences are registered (running or waiting), for tests and diagnostics.
    static size_t count();
    static void clear();

  private:
    static void runPass(bool endOfFramePass);
};

} // namespace engine
