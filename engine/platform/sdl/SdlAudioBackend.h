// The desktop's sound device through SDL2 audio: a float stereo stream whose callback pulls
// the mixer on SDL's audio thread.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    // None, with a log line, when there is no device; the caller keeps the null backend.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int frequency() const override { return mFrequency; }
    void update(AudioMixer&, float) override {}
    bool pulls() const override { return true; }
    // Starts the callback; done once the mixer knows this backend's rate.
    void start();
    void setPaused(bool paused);

  private:
    SdlAudioBackend() = default;
    uint32_t mDevice = 0;
    int mFrequency = 44100;
    bool mOwnsAudio = false;
};

} // namespace engine
