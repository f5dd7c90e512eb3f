// Mixes the playing sounds into one stereo stream. Each sound is a voice owned by a source;
// one-shots of a source overlap, each as its own voice. The backend pulls the mix, possibly
// on the audio device's thread, so every public call takes the mixer's lock.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
  public:
    using VoiceId = uint64_t;

    static AudioMixer& instance();

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts a voice; 0 when there is no clip. When every voice is busy the oldest
    // non-looping one gives way.
    VoiceId play(std::shared_ptr<AudioClip> clip, float volume, bool loop, uint64_t owner);
    void stop(VoiceId voice);
    void stopOwner(uint64_t owner);
    void stopAll();
    bool isPlaying(VoiceId voice) const;
    bool isOwnerPlaying(uint64_t owner) const;
    int voiceCount() const;
    void setVolume(VoiceId voice, float volume);
    void setOwnerVolume(uint64_t owner, float volume);
    void setLoop(VoiceId voice, bool loop);

    void setMasterVolume(float volume);
    float masterVolume() const;
    // While paused the mix is silent and voices keep their places.
    void setPaused(bool paused);
    bool paused() const;

    // A fresh owner key for a source.
    uint64_t newOwner();

    // Writes `frames` stereo frames (interleaved left, right) at the backend's rate.
    void mix(float* out, int frames);

    // The null backend unless a platform installed a device.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    // Once per frame from the main loop.
    void update(float dt);

    static constexpr int MAX_VOICES = 32;
    // The mix never goes past this level: louder moments are turned down smoothly, the gain
    // coming back with this time constant.
    static constexpr float LIMITER_CEILING = 0.9f;
    static constexpr float LIMITER_RELEASE_SECONDS = 0.1f;

  private:
    struct Voice {
        VoiceId id = 0;
        uint64_t owner = 0;
        std::shared_ptr<AudioClip> clip;
        double position = 0.0; // in clip frames
        float volume = 1.0f;
        bool loop = false;
    };

    // Turns the finished mix down where it would pass LIMITER_CEILING (under the lock).
    void limit(float* out, int frames);

    mutable std::mutex mMutex;
    std::vector<Voice> mVoices;
    std::unique_ptr<AudioBackend> mBackend;
    int mFrequency = 22050;
    float mMasterVolume = 1.0f;
    float mLimiterGain = 1.0f;
    bool mPaused = false;
    VoiceId mNextVoice = 1;
    uint64_t mNextOwner = 1;
};

} // namespace engine
