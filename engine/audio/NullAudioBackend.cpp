// Silent playback in game time.
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

void NullAudioBackend::update(AudioMixer& mixer, float dt) {
    if (!(dt > 0.0f))
        return;
    // Long stalls (a debugger, a slow load) are not worth mixing in full.
    const double seconds = dt > 1.0f ? 1.0 : dt;
    mCarry += seconds * mFrequency;
    const int frames = static_cast<int>(mCarry);
    mCarry -= frames;
    mLastPeak = 0.0f;
    if (frames <= 0)
        return;
    mScratch.resize(static_cast<size_t>(frames) * 2u);
    mixer.mix(mScratch.data(), frames);
    for (float s : mScratch)
        mLastPeak = std::fmax(mLastPeak, std::fabs(s));
}

} // namespace engine
