// One streaming OpenAL source fed with 16-bit stereo buffers mixed on the main thread.
#include "engine/platform/web/OpenAlAudioBackend.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The AudioContext behind the current OpenAL context; its state says whether buffers play.
// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, fresco_audio_running, (), {
    var ctx = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    return ctx && ctx.state === 'running' ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, fresco_audio_resume, (), {
    var ctx = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed')
        ctx.resume().catch(function(e) { console.warn('sound: cannot start: ' + e); });
});
// clang-format on

// clang-format off
EM_JS(void, fresco_audio_suspend, (), {
    var ctx = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    if (ctx && ctx.state === 'running')
        ctx.suspend();
});
// clang-format on

ALCdevice* device(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* context(void* c) {
    return static_cast<ALCcontext*>(c);
}

} // namespace

// Device and context are stored in the backend as soon as they are usable, because every early
// return destroys it and the destructor releases only what it finds stored.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open() {
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        Log::info("no sound device (the browser has no Web Audio); sound is silent");
        return nullptr;
    }
    backend->mDevice = dev;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::info("no sound context (OpenAL); sound is silent");
        return nullptr; // the destructor closes the device
    }
    backend->mContext = ctx;
    ALCint rate = 0;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    // If no rate is reported, the default of 44100 stays, which the sample format and the silent
    // pacing both rely on.
    if (rate > 0)
        backend->mFrequency = rate;
    alGenSources(1, &backend->mSource);
    alGenBuffers(BUFFER_COUNT, backend->mBuffers);
    // OpenAL keeps its first error until it is read, so one check covers both the source and the
    // buffers.
    if (alGetError() != AL_NO_ERROR) {
        Log::info("no sound source (OpenAL); sound is silent");
        return nullptr;
    }
    Log::info(logLine("sound: openal, ", backend->mFrequency, " Hz, starts on the first tap"));
    return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (mContext) {
        // The order matters: a buffer still attached to a source cannot be deleted, so the source
        // is stopped and emptied first. These calls also need the context current, so it is let go
        // only afterwards, and the device closes last.
        alSourceStop(mSource);
        alSourcei(mSource, AL_BUFFER, 0);
        alDeleteSources(1, &mSource);
        alDeleteBuffers(BUFFER_COUNT, mBuffers);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context(mContext));
    }
    if (mDevice)
        alcCloseDevice(device(mDevice));
}

bool OpenAlAudioBackend::running() const {
    return !mPaused && fresco_audio_running() != 0;
}

void OpenAlAudioBackend::resume() {
    if (!mPaused)
        fresco_audio_resume();
}

void OpenAlAudioBackend::setPaused(bool paused) {
    // Set before the browser is asked, and read by resume and running, so a gesture cannot restart
    // the sound while paused.
    mPaused = paused;
    if (paused)
        fresco_audio_suspend();
    else
        fresco_audio_resume();
}

// Mixes 1024 stereo frames, 2048 samples, into one buffer and appends it to the source's queue.
// The buffer must not be queued already. OpenAL copies the data, so the next call may reuse mPcm.
void OpenAlAudioBackend::fill(AudioMixer& mixer, unsigned buffer) {
    mMix.resize(static_cast<size_t>(BUFFER_FRAMES) * 2u);
    mPcm.resize(mMix.size());
    mixer.mix(mMix.data(), BUFFER_FRAMES);
    // Clamping keeps loud mixes from wrapping round in 16 bits: 1.5 becomes 32767, and -0.5
    // becomes -16384.
    for (size_t i = 0; i < mMix.size(); ++i)
        mPcm[i] = static_cast<int16_t>(std::lround(std::clamp(mMix[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, mPcm.data(),
                 static_cast<ALsizei>(mPcm.size() * sizeof(int16_t)), mFrequency);
    alSourceQueueBuffers(mSource, 1, &buffer);
}

void OpenAlAudioBackend::update(AudioMixer& mixer, float dt) {
    if (!running()) {
        // Nothing is heard: advance the voices at game pace and throw the samples away.
        const double seconds = dt > 1.0f ? 1.0 : std::max(0.0f, dt);
        // The fraction of a frame is carried over so that rounding never slows the voices. At
        // 44100 Hz a dt of 0.016 gives 705.6: 705 frames are mixed and 0.6 is kept, so the next
        // such step reaches 706.2 and mixes 706.
        mCarry += seconds * mFrequency;
        const int frames = static_cast<int>(mCarry);
        mCarry -= frames;
        if (frames > 0) {
            mMix.resize(static_cast<size_t>(frames) * 2u);
            mixer.mix(mMix.data(), frames);
        }
        return;
    }
    // The first audible update fills all four buffers, about 93 ms at 44.1 kHz. The flag is never
    // cleared, so later updates only recycle buffers the source has finished with.
    if (!mQueued) {
        for (unsigned buffer : mBuffers)
            fill(mixer, buffer);
        mQueued = true;
    } else {
        ALint processed = 0;
        alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(mSource, 1, &buffer);
            fill(mixer, buffer);
        }
    }
    // A long frame drains the queue and stops the source; start it again.
    ALint state = 0;
    // Checked after the refill so that there is something to play. This also makes the very first
    // start, since a new source is not yet playing.
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(mSource);
}

} // namespace engine
