// The decode queue's bookkeeping on the main thread, the worker threads of the desktop and the
// bridge to the browser's decode worker.
#include "engine/render/ImageDecodeQueue.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/render/Texture.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <span>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the main thread keeps of a job until its callback runs.
struct Pending {
    ImageDecodeQueue::Done done;
    ImageDecodeQueue::Options options;
    std::string name;
    Clock::time_point submitted;
    double mainThreadMs = 0.0;
#ifdef __EMSCRIPTEN__
    // Kept for the main-thread decode, should the worker be lost or be too late.
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
    bool inWorker = false;
#endif
};

struct MainState {
    ImageDecodeQueue::Ticket next = 1;
    std::map<ImageDecodeQueue::Ticket, Pending> pending;
    // Refused before any decode (the header), delivered with the next poll.
    std::vector<std::pair<ImageDecodeQueue::Ticket, ImageDecodeQueue::Result>> refused;
    bool hooked = false;
};

MainState& mainState() {
    static MainState s;
    return s;
}

#ifdef __EMSCRIPTEN__
// clang-format off
// The page's record of each decode's cost (window.fresco.decode.decoded), for the browser
// tests.
EM_JS(void, fresco_decode_report, (const char* name, double mainMs, double totalMs, int worker, const char* error), {
    var d = Module['frescoDecode'];
    if (!d) {
        d = Module['frescoDecode'] = { results: new Map(), finished: 0, unavailable: "", decoded: [] };
        (window['fresco'] = window['fresco'] || {})['decode'] = d;
    }
    d.decoded.push({ name: UTF8ToString(name), mainMs: mainMs, totalMs: totalMs, worker: !!worker,
                     error: UTF8ToString(error) });
});
// clang-format on
#endif

void deliver(ImageDecodeQueue::Ticket ticket, ImageDecodeQueue::Result result) {
    auto& pending = mainState().pending;
    auto it = pending.find(ticket);
    if (it == pending.end())
        return; // cancelled, or dropped by a reset
    Pending job = std::move(it->second);
    pending.erase(it);
    result.ticket = ticket;
    result.totalMs = msSince(job.submitted);
    result.mainThreadMs += job.mainThreadMs;
#ifdef __EMSCRIPTEN__
    fresco_decode_report(job.name.c_str(), result.mainThreadMs, result.totalMs,
                         result.offMainThread ? 1 : 0, result.error.c_str());
#endif
    if (job.done)
        job.done(std::move(result));
}

#ifndef __EMSCRIPTEN__

// Two threads at most: paintings come a few at a time, and the level keeps the other cores.
struct Job {
    ImageDecodeQueue::Ticket ticket = 0;
    std::vector<uint8_t> bytes;
    std::string name;
    ImageDecodeQueue::Options options;
};

struct Finished {
    ImageDecodeQueue::Ticket ticket = 0;
    ImageDecodeQueue::Result result;
};

class Workers {
  public:
    ~Workers() {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
            mQueue.clear();
        }
        mWork.notify_all();
        for (std::thread& t : mThreads)
            t.join();
    }

    void push(Job job) {
        {
            std::lock_guard lock(mMutex);
            mQueue.push_back(std::move(job));
            if (mThreads.size() < threadCount() && mThreads.size() < mQueue.size() + mBusy)
                mThreads.emplace_back([this] { run(); });
        }
        mWork.notify_one();
    }

    // Takes a job no worker has started, or waits for the one that has it. False when the
    // job is neither queued nor running (already finished or unknown).
    bool claimOrWait(ImageDecodeQueue::Ticket ticket, Job& claimed) {
        std::unique_lock lock(mMutex);
        auto queued = std::find_if(mQueue.begin(), mQueue.end(),
                                   [&](const Job& j) { return j.ticket == ticket; });
        if (queued != mQueue.end()) {
            claimed = std::move(*queued);
            mQueue.erase(queued);
            return true;
        }
        mDone.wait(lock, [&] {
            return std::find(mRunning.begin(), mRunning.end(), ticket) == mRunning.end();
        });
        return false;
    }

    void drop(ImageDecodeQueue::Ticket ticket) {
        std::lock_guard lock(mMutex);
        std::erase_if(mQueue, [&](const Job& j) { return j.ticket == ticket; });
    }

    std::vector<Finished> takeFinished() {
        std::lock_guard lock(mMutex);
        std::vector<Finished> out;
        out.swap(mFinished);
        return out;
    }

    bool takeFinished(ImageDecodeQueue::Ticket ticket, ImageDecodeQueue::Result& out) {
        std::lock_guard lock(mMutex);
        auto it = std::find_if(mFinished.begin(), mFinished.end(),
                               [&](const Finished& f) { return f.ticket == ticket; });
        if (it == mFinished.end())
            return false;
        out = std::move(it->result);
        mFinished.erase(it);
        return true;
    }

    void clear() {
        std::lock_guard lock(mMutex);
        mQueue.clear();
        mFinished.clear();
    }

  private:
    static size_t threadCount() { return std::thread::hardware_concurrency() > 2 ? 2 : 1; }

    void run() {
        std::unique_lock lock(mMutex);
        for (;;) {
            mWork.wait(lock, [&] { return mStopping || !mQueue.empty(); });
            if (mStopping)
                return;
            Job job = std::move(mQueue.front());
            mQueue.pop_front();
            mRunning.push_back(job.ticket);
            ++mBusy;
            lock.unlock();
            Finished done{job.ticket,
                          ImageDecodeQueue::decodeHere(job.bytes, job.name, job.options)};
            done.result.offMainThread = true;
            lock.lock();
            --mBusy;
            std::erase(mRunning, job.ticket);
            mFinished.push_back(std::move(done));
            mDone.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mDone;
    std::deque<Job> mQueue;
    std::vector<ImageDecodeQueue::Ticket> mRunning;
    std::vector<Finished> mFinished;
    std::vector<std::thread> mThreads;
    size_t mBusy = 0;
    bool mStopping = false;
};

Workers& workers() {
    static Workers w;
    return w;
}

void deliverFinished() {
    for (Finished& f : workers().takeFinished())
        deliver(f.ticket, std::move(f.result));
}

#else // __EMSCRIPTEN__

// The page's side: one Web Worker, its results kept by ticket until the poll copies them into
// the module's memory. `frescoDecode.unavailable` names why there is no worker decode.
// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, fresco_decode_start, (double ticket, const uint8_t* data, int size, int mipmaps), {
    var d = Module['frescoDecode'];
    if (!d) {
        d = Module['frescoDecode'] = { results: new Map(), finished: 0, unavailable: "", decoded: [] };
        (window['fresco'] = window['fresco'] || {})['decode'] = d;
    }
    if (!d.started) {
        d.started = true;
        if (typeof Worker === 'undefined') d.unavailable = 'no Worker';
        else if (typeof OffscreenCanvas === 'undefined') d.unavailable = 'no OffscreenCanvas';
        else if (typeof createImageBitmap === 'undefined') d.unavailable = 'no createImageBitmap';
        else {
            try {
                d.worker = new Worker('decode-worker.js');
                d.worker.onmessage = function(e) {
                    var m = e.data;
                    if (!m || typeof m.ticket !== 'number') return;
                    if (m.unsupported) { d.unavailable = String(m.unsupported); return; }
                    if (!d.results.has(m.ticket)) return; // forgotten meanwhile
                    d.results.set(m.ticket, m);
                    d.finished++;
                };
                d.worker.onerror = function(e) {
                    if (e && e.preventDefault) e.preventDefault();
                    d.unavailable = 'the decode worker failed' + (e && e.message ? ' (' + e.message + ')' : "");
                };
            } catch (e) {
                d.unavailable = 'the decode worker cannot start (' + e + ')';
            }
        }
    }
    if (d.unavailable) return 0;
    // A copy of its own, handed over to the worker without a second copy.
    var bytes = HEAPU8.slice(data, data + size);
    d.results.set(ticket, null);
    d.worker.postMessage({ ticket: ticket, bytes: bytes.buffer, mipmaps: !!mipmaps }, [bytes.buffer]);
    return 1;
});

// 0 still decoding, 1 pixels ready, 2 failed (the error is kept), 3 no worker any more.
EM_JS(int, fresco_decode_status, (double ticket), {
    var d = Module['frescoDecode'];
    if (!d || !d.results.has(ticket)) return 3;
    var m = d.results.get(ticket);
    if (m) return m.error ? 2 : 1;
    return d.unavailable ? 3 : 0;
});

// How many results arrived since the last call: the poll asks about each job only then.
EM_JS(int, fresco_decode_arrived, (), {
    var d = Module['frescoDecode'];
    if (!d) return 0;
    var n = d.finished;
    d.finished = 0;
    return n + (d.unavailable && d.results.size ? 1 : 0);
});

// The result's size as the worker reports it: width, height, pixel bytes, mipmap levels, the
// worker's decode time in microseconds.
EM_JS(void, fresco_decode_info, (double ticket, double* out), {
    var m = Module['frescoDecode'].results.get(ticket);
    var levels = Array.isArray(m.levels) ? m.levels : [];
    HEAPF64[(out >> 3) + 0] = +m.width || 0;
    HEAPF64[(out >> 3) + 1] = +m.height || 0;
    HEAPF64[(out >> 3) + 2] = m.pixels instanceof ArrayBuffer ? m.pixels.byteLength : -1;
    HEAPF64[(out >> 3) + 3] = levels.length;
    HEAPF64[(out >> 3) + 4] = (+m.ms || 0) * 1000;
});

// One mipmap level's size: width, height, bytes.
EM_JS(void, fresco_decode_level_info, (double ticket, int level, double* out), {
    var l = Module['frescoDecode'].results.get(ticket).levels[level];
    HEAPF64[(out >> 3) + 0] = l ? +l.width || 0 : 0;
    HEAPF64[(out >> 3) + 1] = l ? +l.height || 0 : 0;
    HEAPF64[(out >> 3) + 2] = l && l.rgba instanceof ArrayBuffer ? l.rgba.byteLength : -1;
});

// Copies the pixels (level -1) or a mipmap level into the module's memory; `size` bytes were
// checked against the reported sizes.
EM_JS(void, fresco_decode_copy, (double ticket, int level, uint8_t* out, int size), {
    var m = Module['frescoDecode'].results.get(ticket);
    var buffer = level < 0 ? m.pixels : m.levels[level].rgba;
    HEAPU8.set(new Uint8Array(buffer, 0, size), out);
});

EM_JS(void, fresco_decode_error, (double ticket, char* out, int size), {
    var m = Module['frescoDecode'].results.get(ticket);
    stringToUTF8(String(m && m.error || 'unknown'), out, size);
});

EM_JS(void, fresco_decode_unavailable, (char* out, int size), {
    var d = Module['frescoDecode'];
    stringToUTF8(d && d.unavailable || "", out, size);
});

EM_JS(void, fresco_decode_forget, (double ticket), {
    var d = Module['frescoDecode'];
    if (d) d.results.delete(ticket);
});
// clang-format on

bool sWorkerGone = false;

std::string unavailableReason() {
    char reason[256] = {0};
    fresco_decode_unavailable(reason, sizeof reason);
    return reason[0] ? reason : "no decode worker";
}

// A buffer of the worker's message in the module's memory. Not through a value-initialized
// vector: the browser build fills one element at a time, tens of ms for a painting.
std::vector<uint8_t> copyFromWorker(double ticket, int level, size_t size) {
    std::unique_ptr<uint8_t, decltype(&std::free)> raw(static_cast<uint8_t*>(std::malloc(size)),
                                                       &std::free);
    if (!raw)
        return {};
    fresco_decode_copy(ticket, level, raw.get(), static_cast<int>(size));
    return std::vector<uint8_t>(raw.get(), raw.get() + size);
}

// The browser decoded on its side; the pixels are trusted only once their sizes agree with
// the image's header and the caps.
ImageDecodeQueue::Result takeFromWorker(double ticket, const Pending& job) {
    ImageDecodeQueue::Result result;
    result.offMainThread = true;
    double info[5] = {0, 0, 0, 0, 0};
    fresco_decode_info(ticket, info);
    const double w = info[0], h = info[1], bytes = info[2], levels = info[3];
    if (w != job.width || h != job.height || w > Texture::MAX_SIZE || h > Texture::MAX_SIZE ||
        bytes != w * h * 4) {
        result.error =
            logLine("texture ", job.name, ": the decode worker answered ", w, "x", h, " with ",
                    bytes, " bytes for a ", job.width, "x", job.height, " image; refused");
        return result;
    }
    std::vector<uint8_t> pixels = copyFromWorker(ticket, -1, static_cast<size_t>(bytes));
    result.texture = Texture::fromPixels(job.width, job.height, std::move(pixels));
    if (!result.texture)
        return result;
    result.texture->setName(job.name);
    if (levels > 0 && job.options.mipmaps) {
        std::vector<Texture::MipLevel> chain;
        bool fits = levels <= 32;
        for (int i = 0; fits && i < static_cast<int>(levels); ++i) {
            double l[3] = {0, 0, 0};
            fresco_decode_level_info(ticket, i, l);
            fits = l[0] >= 1 && l[1] >= 1 && l[0] <= w && l[1] <= h && l[2] == l[0] * l[1] * 4;
            if (!fits)
                break;
            chain.push_back({static_cast<int>(l[0]), static_cast<int>(l[1]),
                             copyFromWorker(ticket, i, static_cast<size_t>(l[2]))});
        }
        // A chain that does not fit is logged and built at upload instead.
        if (!fits || !result.texture->setMipmaps(std::move(chain)))
            Log::warning(logLine("texture ", job.name,
                                 ": the decode worker's mipmaps do not fit; built at upload"));
    } else if (job.options.mipmaps) {
        result.texture->buildMipmaps();
    }
    return result;
}

void noteWorkerGone() {
    if (sWorkerGone)
        return;
    sWorkerGone = true;
    Log::warning(
        logLine("image decode: ", unavailableReason(), "; images decode on the main thread"));
}

// The main thread's own decode of a job, for a browser without the worker or a take that
// cannot wait.
ImageDecodeQueue::Result decodeOnMainThread(const Pending& job) {
    const auto start = Clock::now();
    ImageDecodeQueue::Result result =
        ImageDecodeQueue::decodeHere(job.bytes, job.name, job.options);
    result.mainThreadMs = msSince(start);
    return result;
}

// A result the worker sent, or why none will come; false while it still decodes.
bool takeWorkerResult(ImageDecodeQueue::Ticket ticket, Pending& job,
                      ImageDecodeQueue::Result& result) {
    const double id = static_cast<double>(ticket);
    const int status = fresco_decode_status(id);
    if (status == 0)
        return false;
    const auto start = Clock::now();
    if (status == 1) {
        result = takeFromWorker(id, job);
    } else if (status == 2) {
        char error[512] = {0};
        fresco_decode_error(id, error, sizeof error);
        result.error = logLine("texture ", job.name, ": cannot decode (", error, ")");
        result.offMainThread = true;
    } else {
        noteWorkerGone();
        job.inWorker = false;
        fresco_decode_forget(id);
        return false;
    }
    fresco_decode_forget(id);
    result.mainThreadMs += msSince(start);
    return true;
}

void deliverFinished() {
    MainState& s = mainState();
    std::vector<std::pair<ImageDecodeQueue::Ticket, ImageDecodeQueue::Result>> done;
    if (fresco_decode_arrived()) {
        for (auto& [ticket, job] : s.pending) {
            ImageDecodeQueue::Result result;
            if (job.inWorker && takeWorkerResult(ticket, job, result))
                done.emplace_back(ticket, std::move(result));
        }
    }
    // Without the worker, one image a frame, the oldest first, keeps each frame short.
    for (auto& [ticket, job] : s.pending)
        if (!job.inWorker) {
            done.emplace_back(ticket, decodeOnMainThread(job));
            break;
        }
    for (auto& [ticket, result] : done)
        deliver(ticket, std::move(result));
}

#endif

void reset() {
    MainState& s = mainState();
#ifdef __EMSCRIPTEN__
    for (const auto& entry : s.pending)
        fresco_decode_forget(static_cast<double>(entry.first));
#else
    workers().clear();
#endif
    s.pending.clear();
    s.refused.clear();
}

const StaticState::Registration registration{"engine::ImageDecodeQueue", StaticState::Stage::Values,
                                             reset};

void deliverRefused(ImageDecodeQueue::Ticket only = 0) {
    auto& refused = mainState().refused;
    std::vector<std::pair<ImageDecodeQueue::Ticket, ImageDecodeQueue::Result>> out;
    for (auto it = refused.begin(); it != refused.end();) {
        if (only == 0 || it->first == only) {
            out.push_back(std::move(*it));
            it = refused.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [ticket, result] : out)
        deliver(ticket, std::move(result));
}

} // namespace

ImageDecodeQueue::Result ImageDecodeQueue::decodeHere(const std::vector<uint8_t>& bytes,
                                                      const std::string& name, Options options) {
    Result result;
    result.texture = Texture::fromBytesQuiet(bytes, name, result.error);
    if (result.texture && options.mipmaps)
        result.texture->buildMipmaps();
    return result;
}

ImageDecodeQueue::Ticket ImageDecodeQueue::submit(std::vector<uint8_t> bytes, std::string name,
                                                  Options options, Done done) {
    MainState& s = mainState();
    if (!s.hooked) {
        Engine::addFrameHook(&ImageDecodeQueue::poll);
        s.hooked = true;
    }
    const auto start = Clock::now();
    const Ticket ticket = s.next++;
    Pending& job = s.pending[ticket];
    job.done = std::move(done);
    job.options = options;
    job.name = name;
    job.submitted = start;

    // The header decides before any worker sees the bytes: an unreadable or huge image fails
    // here (no pixels are decoded), with the line a decode on the spot would log.
    int width = 0, height = 0;
    if (!Texture::probe(bytes, width, height) || width <= 0 || height <= 0 ||
        width > Texture::MAX_SIZE || height > Texture::MAX_SIZE) {
        Result refused;
        refused.texture = Texture::fromBytesQuiet(bytes, name, refused.error);
        FRESCO_ASSERT(!refused.texture, "an image refused by its header cannot decode");
        refused.texture.reset();
        job.mainThreadMs = msSince(start);
        s.refused.emplace_back(ticket, std::move(refused));
        return ticket;
    }
#ifdef __EMSCRIPTEN__
    job.width = width;
    job.height = height;
    job.inWorker = !sWorkerGone &&
                   fresco_decode_start(static_cast<double>(ticket), bytes.data(),
                                       static_cast<int>(bytes.size()), options.mipmaps ? 1 : 0);
    if (!job.inWorker)
        noteWorkerGone();
    job.bytes = std::move(bytes);
#else
    workers().push({ticket, std::move(bytes), std::move(name), options});
#endif
    job.mainThreadMs = msSince(start);
    return ticket;
}

void ImageDecodeQueue::cancel(Ticket ticket) {
    MainState& s = mainState();
    if (!s.pending.erase(ticket))
        return;
    std::erase_if(s.refused, [&](const auto& r) { return r.first == ticket; });
#ifdef __EMSCRIPTEN__
    fresco_decode_forget(static_cast<double>(ticket));
#else
    workers().drop(ticket);
#endif
}

bool ImageDecodeQueue::pending(Ticket ticket) {
    return mainState().pending.count(ticket) != 0;
}

void ImageDecodeQueue::finish(Ticket ticket) {
    MainState& s = mainState();
    auto it = s.pending.find(ticket);
    if (it == s.pending.end())
        return;
    if (std::any_of(s.refused.begin(), s.refused.end(),
                    [&](const auto& r) { return r.first == ticket; })) {
        deliverRefused(ticket);
        return;
    }
#ifdef __EMSCRIPTEN__
    Pending& job = it->second;
    Result result;
    if (!(job.inWorker && takeWorkerResult(ticket, job, result))) {
        // A message cannot arrive while the main thread waits for it: decode here.
        if (job.inWorker)
            fresco_decode_forget(static_cast<double>(ticket));
        result = decodeOnMainThread(job);
    }
    deliver(ticket, std::move(result));
#else
    Job claimed;
    if (workers().claimOrWait(ticket, claimed)) {
        const auto start = Clock::now();
        Result result = decodeHere(claimed.bytes, claimed.name, claimed.options);
        result.mainThreadMs = msSince(start);
        deliver(ticket, std::move(result));
        return;
    }
    Result result;
    if (workers().takeFinished(ticket, result))
        deliver(ticket, std::move(result));
#endif
}

void ImageDecodeQueue::poll() {
    if (mainState().pending.empty())
        return;
    deliverRefused();
    deliverFinished();
}

ImageDecodeQueue::Mode ImageDecodeQueue::mode() {
#ifdef __EMSCRIPTEN__
    return sWorkerGone ? Mode::MainThread : Mode::WebWorker;
#else
    return Mode::Threads;
#endif
}

size_t ImageDecodeQueue::pendingCount() {
    return mainState().pending.size();
}

} // namespace engine
