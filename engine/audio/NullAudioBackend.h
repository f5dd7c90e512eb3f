// The backend for runs without a sound device: mixes each frame's worth of samples into a
// scratch buffer and drops them, keeping playback positions in step with game time.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    explicit NullAudioBackend(int frequency = 22050) : mFrequency(frequency) {}
    const char* name() const override { return "null"; }
    int frequency() const override { return mFrequency; }
    void update(AudioMixer& mixer, float dt) override;
    bool pulls() const override { return false; }

    // The loudest absolute sample of the last update, so tests can hear whether anything played.
    float lastPeak() const { return mLastPeak; }

  private:
    int mFrequency;
    double mCarry = 0.0;
    float mLastPeak = 0.0f;
    std::vector<float> mScratch;
};

} // namespace engine
