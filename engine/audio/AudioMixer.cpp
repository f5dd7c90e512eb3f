// Voice bookkeeping and the mix: linear resampling from each clip's rate to the backend's,
// mono clips sent to both sides, a hard limit at full scale so overlapping coin sounds cannot
// wrap around.
#include "engine/audio/AudioMixer.h"

#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Keeps a list of voices, each a shared clip with a fractional read position, and sums them into a
// stereo buffer on demand. play() appends voices, the stop and set calls find them by voice id or
// owner key, and mix() moves them forward and drops those that ran out. One mutex guards the list,
// the gains and the pause flag, because mix() may run on a device's thread. Voice ids and owner
// keys count up from 1, which leaves 0 free to mean no voice.
float saneVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 1.0f;
}

} // namespace

AudioMixer& AudioMixer::instance() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::AudioMixer() : mBackend(std::make_unique<NullAudioBackend>()) {
    mFrequency = mBackend->frequency();
}

AudioMixer::~AudioMixer() = default;

AudioMixer::VoiceId AudioMixer::play(std::shared_ptr<AudioClip> clip, float volume, bool loop,
                                     uint64_t owner) {
    // An empty clip must not become a voice: mix() would wrap a looping one with fmod by a length
    // of zero.
    if (!clip || clip->frames() == 0)
        return 0;
    std::lock_guard lock(mMutex);
    if (static_cast<int>(mVoices.size()) >= MAX_VOICES) {
        // Voices are appended in starting order, so the first match is the oldest. If all of them
        // loop, the oldest loop is cut instead.
        auto victim =
            std::find_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return !v.loop; });
        if (victim == mVoices.end())
            victim = mVoices.begin();
        mVoices.erase(victim);
    }
    Voice v;
    v.id = mNextVoice++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.volume = saneVolume(volume);
    v.loop = loop;
    mVoices.push_back(std::move(v));
    return mVoices.back().id;
}

void AudioMixer::stop(VoiceId voice) {
    std::lock_guard lock(mMutex);
    std::erase_if(mVoices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stopOwner(uint64_t owner) {
    std::lock_guard lock(mMutex);
    std::erase_if(mVoices, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mMutex);
    mVoices.clear();
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mMutex);
    return voice != 0 && std::any_of(mVoices.begin(), mVoices.end(),
                                     [voice](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::isOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(mMutex);
    return std::any_of(mVoices.begin(), mVoices.end(),
                       [owner](const Voice& v) { return v.owner == owner; });
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mMutex);
    return static_cast<int>(mVoices.size());
}

void AudioMixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mMutex);
    for (auto& v : mVoices)
        if (v.id == voice)
            v.volume = saneVolume(volume);
}

void AudioMixer::setOwnerVolume(uint64_t owner, float volume) {
    std::lock_guard lock(mMutex);
    for (auto& v : mVoices)
        if (v.owner == owner)
            v.volume = saneVolume(volume);
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mMutex);
    for (auto& v : mVoices)
        if (v.id == voice)
            v.loop = loop;
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mMutex);
    mMasterVolume = saneVolume(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mMutex);
    return mMasterVolume;
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard lock(mMutex);
    mPaused = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mMutex);
    return mPaused;
}

uint64_t AudioMixer::newOwner() {
    std::lock_guard lock(mMutex);
    return mNextOwner++;
}

void AudioMixer::mix(float* out, int frames) {
    if (!out || frames <= 0)
        return;
    // Cleared before the pause check, so a paused mixer hands back silence and not whatever the
    // buffer held.
    std::fill(out, out + static_cast<size_t>(frames) * 2u, 0.0f);
    std::lock_guard lock(mMutex);
    if (mPaused)
        return;
    for (auto& v : mVoices) {
        const AudioClip& clip = *v.clip;
        const size_t length = clip.frames();
        // Clip frames to advance per output frame: a 44100 Hz clip on a 22050 Hz backend steps by
        // 2.0, an 11025 Hz clip by 0.5.
        const double step = static_cast<double>(clip.frequency()) / mFrequency;
        const float gain = v.volume * mMasterVolume;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop)
                    break;
                // fmod keeps the fraction past the end, so a loop stays in time: with 100 frames,
                // position 100.5 wraps to 0.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            const size_t i = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            // The sample after the last one is the first again for a loop, silence otherwise.
            const size_t next = i + 1 < length ? i + 1 : 0;
            const bool haveNext = i + 1 < length || v.loop;
            for (int c = 0; c < 2; ++c) {
                const float a = clip.sample(i, c);
                const float b = haveNext ? clip.sample(next, c) : 0.0f;
                // Linear interpolation between neighbouring frames: at position 10.25 with a = 0.4
                // and b = 0.8 the sample is 0.5 before gain. It adds to what earlier voices wrote.
                out[f * 2 + c] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }
    // Finished one-shots leave here, after the loop over mVoices, since erasing inside it would
    // invalidate the iteration. From then on isPlaying() answers false for them.
    std::erase_if(mVoices, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frames());
    });
    limit(out, frames);
}

void AudioMixer::limit(float* out, int frames) {
    // Overlapping effects can add up past full scale; cutting them off there crackles. The
    // gain drops at once to keep each frame under the ceiling and comes back over about a
    // tenth of a second, so a loud moment is turned down as a whole, its waveform kept.
    const float release =
        1.0f - std::exp(-1.0f / (LIMITER_RELEASE_SECONDS * static_cast<float>(mFrequency)));
    for (int f = 0; f < frames; ++f) {
        float& l = out[f * 2];
        float& r = out[f * 2 + 1];
        // An infinite sample would pull mLimiterGain to zero, and that gain carries over into
        // later frames and calls.
        if (!std::isfinite(l))
            l = 0.0f;
        if (!std::isfinite(r))
            r = 0.0f;
        mLimiterGain += (1.0f - mLimiterGain) * release;
        const float peak = std::max(std::fabs(l), std::fabs(r)) * mLimiterGain;
        // Both sides share one gain, which keeps the stereo balance. With a gain of 1 and a peak
        // of 1.8 the gain becomes 0.5 and the peak leaves at 0.9.
        if (peak > LIMITER_CEILING)
            mLimiterGain *= LIMITER_CEILING / peak;
        l *= mLimiterGain;
        r *= mLimiterGain;
    }
}

void AudioMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    // mBackend is never left null, as update() and backend() use it unchecked.
    if (!backend)
        backend = std::make_unique<NullAudioBackend>();
    std::unique_ptr<AudioBackend> old;
    {
        std::lock_guard lock(mMutex);
        old = std::move(mBackend);
        mBackend = std::move(backend);
        mFrequency = mBackend->frequency() > 0 ? mBackend->frequency() : 22050;
    }
    // A device closes by waiting for its thread, which may be waiting for the lock.
    old.reset();
}

// The reference holds only until the next setBackend(), which destroys the backend it replaces.
AudioBackend& AudioMixer::backend() {
    return *mBackend;
}

void AudioMixer::update(float dt) {
    // A pulling backend calls mix() itself; driving it from here as well would advance the voices
    // twice.
    if (!mBackend->pulls())
        mBackend->update(*this, dt);
}

} // namespace engine
