// The browser's sound: OpenAL over Web Audio. Browsers keep a page's audio suspended until the
// player touches it, so the backend starts on the first tap (resume). The mixer is pulled on
// the main thread once per frame into a short queue of buffers; while the audio is suspended
// or hidden its samples are consumed at game pace, as the null backend does, so sounds still
// start and end in game time.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
  public:
    // None, with a log line, when the browser has no audio; the caller keeps the null backend.
    static std::unique_ptr<OpenAlAudioBackend> open();
    ~OpenAlAudioBackend() override;

    const char* name() const override { return "openal"; }
    int frequency() const override { return mFrequency; }
    void update(AudioMixer& mixer, float dt) override;
    bool pulls() const override { return false; }

    // Called from touch, click and key handlers: only inside one may a page start its audio.
    // Does nothing while the sound runs or the page is hidden.
    void resume();
    void setPaused(bool paused);

    static constexpr int BUFFER_COUNT = 4;
    // About 23 ms at 44.1 kHz: a frame at 60 Hz uses less than one buffer, so three queued
    // ones ride out a slow frame.
    static constexpr int BUFFER_FRAMES = 1024;

  private:
    OpenAlAudioBackend() = default;
    bool running() const;
    void fill(AudioMixer& mixer, unsigned buffer);

    void* mDevice = nullptr;
    void* mContext = nullptr;
    unsigned mSource = 0;
    unsigned mBuffers[BUFFER_COUNT] = {};
    int mFrequency = 44100;
    bool mPaused = false;
    bool mQueued = false;
    double mCarry = 0.0;
    std::vector<float> mMix;
    std::vector<int16_t> mPcm;
};

} // namespace engine
