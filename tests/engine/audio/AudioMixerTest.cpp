// The mixer with the null backend: one-shots overlap, loops keep going until stopped, and
// sounds end in game time when nothing else pulls the stream.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A constant-level clip at the backend's own rate, so the mix is easy to predict.
std::shared_ptr<AudioClip> level(float value, int frames, int frequency = 22050) {
    return AudioClip::fromSamples("level", frequency, 1, std::vector<float>(frames, value));
}

std::vector<float> mixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    return out;
}

} // namespace

TEST(AudioMixer, OneShotsOverlapAndEndOnTheirOwn) {
    AudioMixer mixer;
    const auto clip = level(0.25f, 100);
    const auto a = mixer.play(clip, 1.0f, false, 7);
    mixFrames(mixer, 40);
    const auto b = mixer.play(clip, 0.5f, false, 7);
    EXPECT_EQ(mixer.voiceCount(), 2);

    auto out = mixFrames(mixer, 10);
    EXPECT_NEAR(out[0], 0.25f + 0.125f, 1e-5f); // left
    EXPECT_NEAR(out[1], 0.25f + 0.125f, 1e-5f); // right

    mixFrames(mixer, 50); // the first is over, the second has 40 frames left
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isOwnerPlaying(7));
    mixFrames(mixer, 40);
    EXPECT_FALSE(mixer.isOwnerPlaying(7));
    EXPECT_EQ(mixFrames(mixer, 1)[0], 0.0f);
}

TEST(AudioMixer, LoudOverlapsAreTurnedDownNotClippedAndTheLevelComesBack) {
    AudioMixer mixer;
    // Three loud tones at once would reach 2.7.
    std::vector<float> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.9f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(i) / 22050.0f);
    const auto clip = AudioClip::fromSamples("tone", 22050, 1, tone);
    for (int i = 0; i < 3; ++i)
        mixer.play(clip, 1.0f, false, 1);
    const std::vector<float> out = mixFrames(mixer, 2000);
    for (int f = 0; f < 2000; ++f)
        EXPECT_LE(std::fabs(out[static_cast<size_t>(f) * 2]), AudioMixer::LIMITER_CEILING + 1e-5f);
    // Past the first peak the tone is only turned down: output and input keep one ratio from
    // sample to sample, where a clip would flatten every crest.
    for (int f = 100; f < 2000; ++f) {
        const float in = 3.0f * tone[static_cast<size_t>(f)];
        const float inBefore = 3.0f * tone[static_cast<size_t>(f - 1)];
        if (std::fabs(in) < 0.5f || std::fabs(inBefore) < 0.5f)
            continue;
        const float ratio = out[static_cast<size_t>(f) * 2] / in;
        const float ratioBefore = out[static_cast<size_t>(f - 1) * 2] / inBefore;
        EXPECT_NEAR(ratio, ratioBefore, 0.02f) << f;
    }

    // Once the loud part is over a quiet sound plays at its own level again.
    mixFrames(mixer, 22050 / 2);
    mixer.play(level(0.25f, 100), 1.0f, false, 1);
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.25f, 0.01f);
}

TEST(AudioMixer, LoopsRunUntilStoppedAndOtherRatesAreResampled) {
    AudioMixer mixer;
    // A clip at half the output rate lasts twice as many output frames.
    const auto loop = mixer.play(level(0.5f, 100, 11025), 1.0f, true, 3);
    mixFrames(mixer, 1000);
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.5f, 1e-5f);

    const auto once = mixer.play(level(0.5f, 100, 11025), 1.0f, false, 4);
    mixFrames(mixer, 190);
    EXPECT_TRUE(mixer.isPlaying(once));
    mixFrames(mixer, 20);
    EXPECT_FALSE(mixer.isPlaying(once));

    mixer.setLoop(loop, false); // a loop told to finish plays out its current pass
    mixFrames(mixer, 200);
    EXPECT_FALSE(mixer.isPlaying(loop));

    const auto again = mixer.play(level(0.5f, 100), 1.0f, true, 3);
    mixer.stopOwner(3);
    EXPECT_FALSE(mixer.isPlaying(again));
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixer, VoicesAreCappedOldestOneShotFirst) {
    AudioMixer mixer;
    const auto loop = mixer.play(level(0.1f, 10), 1.0f, true, 1);
    const auto first = mixer.play(level(0.1f, 10), 1.0f, false, 2);
    for (int i = 0; i < AudioMixer::MAX_VOICES; ++i)
        mixer.play(level(0.1f, 10), 1.0f, false, 2);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::MAX_VOICES);
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_FALSE(mixer.isPlaying(first));
}

TEST(AudioMixer, TheNullBackendPlaysInGameTime) {
    AudioMixer mixer;
    mixer.setBackend(std::make_unique<NullAudioBackend>(22050));
    const auto voice = mixer.play(level(0.5f, 22050 / 10), 1.0f, false, 1); // 0.1 s
    mixer.update(0.05f);
    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_NEAR(static_cast<NullAudioBackend&>(mixer.backend()).lastPeak(), 0.5f, 1e-5f);
    mixer.update(0.06f);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST(AudioSource, PlaysOneShotsOverItsLoopAndStopsThemAll) {
    AudioMixer& mixer = AudioMixer::instance();
    mixer.stopAll();
    AudioSource source;
    source.setClip(level(0.2f, 50));
    source.setLoop(true);
    source.play();
    source.playOneShot(level(0.1f, 50));
    source.playOneShot(level(0.1f, 50), 0.5f);
    EXPECT_EQ(mixer.voiceCount(), 3);
    EXPECT_TRUE(source.isPlaying());
    std::vector<float> out(200);
    mixer.mix(out.data(), 100); // the one-shots end, the loop goes on
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot(nullptr); // nothing to play is not an error
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(mixer.voiceCount(), 0);
}
