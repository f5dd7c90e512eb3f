// A decoded sound: interleaved float samples, mono or stereo, at the file's own rate. Loaded
// by resource path from WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis; a path without an
// extension finds "PATH.wav" or "PATH.ogg". Damaged or unsupported data logs and answers none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Cached: every caller of one path shares the same clip.
    static std::shared_ptr<AudioClip> load(const std::string& resourcePath);
    // Decodes by content (RIFF/WAVE or OggS); `name` is used in log lines.
    static std::shared_ptr<AudioClip> fromBytes(const std::vector<uint8_t>& bytes,
                                                const std::string& name);
    static std::shared_ptr<AudioClip> fromWav(const std::vector<uint8_t>& bytes,
                                              const std::string& name);
    static std::shared_ptr<AudioClip> fromOgg(const std::vector<uint8_t>& bytes,
                                              const std::string& name);
    // A clip made in code; none for a bad rate or channel count.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples);
    static void clearCache();

    const std::string& name() const { return mName; }
    int frequency() const { return mFrequency; }
    int channels() const { return mChannels; }
    size_t frames() const {
        return mChannels ? mSamples.size() / static_cast<size_t>(mChannels) : 0;
    }
    float length() const {
        return mFrequency ? static_cast<float>(frames()) / static_cast<float>(mFrequency) : 0.0f;
    }
    // Interleaved, in -1..1.
    const std::vector<float>& samples() const { return mSamples; }
    // The sample of `channel` at `frame`, the last channel standing in for missing ones.
    float sample(size_t frame, int channel) const {
        const int c = channel < mChannels ? channel : mChannels - 1;
        return mSamples[frame * static_cast<size_t>(mChannels) + static_cast<size_t>(c)];
    }

    // Longest sound the game decodes; anything longer is refused as damaged content.
    static constexpr float MAX_SECONDS = 300.0f;
    static constexpr int MIN_FREQUENCY = 4000;
    static constexpr int MAX_FREQUENCY = 192000;
    // Working memory of the Ogg Vorbis decoder; real files need a fraction of it.
    static constexpr size_t OGG_DECODER_BYTES = 4u * 1024u * 1024u;

  private:
    std::string mName;
    int mFrequency = 0;
    int mChannels = 0;
    std::vector<float> mSamples;
};

} // namespace engine
