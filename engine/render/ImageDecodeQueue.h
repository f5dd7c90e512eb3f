// Image decodes away from the main thread: the JPEG or PNG bytes go to a small pool of worker
// threads on the desktop and to a Web Worker ("decode-worker.js", the browser's own decoder)
// in the browser. Results come back on the main thread only: the engine polls once per frame,
// before the updates, and each job's callback runs there. The GL upload stays with the
// renderer, on the main thread, when the texture is first drawn.
//
// A browser without Worker, OffscreenCanvas or createImageBitmap (or whose worker script does
// not load) decodes on the main thread in the poll instead, after one log line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class ImageDecodeQueue {
  public:
    using Ticket = uint64_t; // 0 is never a job

    struct Options {
        // Builds the texture's mipmap chain with the decode, so trilinear drawing costs the
        // upload no CPU work.
        bool mipmaps = false;
    };

    struct Result {
        Ticket ticket = 0;
        std::shared_ptr<Texture> texture; // nullptr on failure
        std::string error;                // the log line of a failure, for the caller to log
        double mainThreadMs = 0.0;        // what the job cost the main thread
        double totalMs = 0.0;             // submit to result
        bool offMainThread = false;       // decoded by a worker
    };
    using Done = std::function<void(Result)>;

    // Where decodes run.
    enum class Mode { Threads, WebWorker, MainThread };

    // Queues a decode; `done` runs on the main thread, in a later poll() or in finish(), never
    // within submit. The size the header announces is checked here, so a refused image never
    // reaches a worker.
    static Ticket submit(std::vector<uint8_t> bytes, std::string name, Options options, Done done);
    // Forgets a job: its callback never runs, and its result is dropped when it comes.
    static void cancel(Ticket ticket);
    // True until the job's callback ran (or it was cancelled).
    static bool pending(Ticket ticket);
    // Delivers the job now: waits for a worker thread that has it, or decodes here when none
    // has started it (in the browser, a worker's message cannot arrive within a frame, so the
    // decode runs here). The callback has run when this returns.
    static void finish(Ticket ticket);
    // Runs the callbacks of the decodes that finished since the last poll.
    static void poll();

    static Mode mode();
    // Jobs submitted and not yet delivered or cancelled.
    static size_t pendingCount();

    // The work of one decode as the worker does it, for the main-thread paths and benchmarks.
    static Result decodeHere(const std::vector<uint8_t>& bytes, const std::string& name,
                             Options options);
};

} // namespace engine
