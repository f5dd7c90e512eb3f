// Decoding the game's sounds: a generated WAV by resource path, the same sound as Ogg Vorbis,
// and damaged files refused with a log line.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// Checks the sound decoder against real files and against WAV bytes built by hand. smallWav lays
// out a valid file, with put32 filling its wider header fields, and the damage tests spoil one
// part of it at a time. fromBytes decodes bytes directly and takes a name for its log lines, while
// load goes through the resource root and a cache. A refusal is a null clip plus a log line.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Largest absolute sample, or 0 for a clip without samples.
float peak(const AudioClip& clip) {
    float p = 0;
    for (float s : clip.samples())
        p = std::fmax(p, std::fabs(s));
    return p;
}

// Lowest byte first, as WAV requires: 8000 (0x1F40) is stored as 40 1F 00 00. It overwrites in
// place, so b must already reach at + 4.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A 16-bit mono PCM file with `frames` samples of value 16384.
std::vector<uint8_t> smallWav(uint32_t frames) {
    // A 44-byte header and two bytes per sample. Zero filling lets the small two-byte fields below
    // be set through their low byte alone.
    std::vector<uint8_t> b(44 + frames * 2, 0);
    std::memcpy(&b[0], "RIFF", 4);
    // The RIFF size leaves out its own eight-byte tag and length.
    put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(b, 16, 16);
    b[20] = 1; // PCM
    b[22] = 1; // mono
    put32(b, 24, 8000);
    // Bytes per second: 8000 samples of 2 bytes.
    put32(b, 28, 16000);
    b[32] = 2;  // block
    b[34] = 16; // bits
    std::memcpy(&b[36], "data", 4);
    put32(b, 40, frames * 2);
    // Only the high byte is set: 0x4000 is 16384, which decodes to 16384 / 32768 = 0.5.
    for (uint32_t i = 0; i < frames; ++i)
        b[44 + i * 2 + 1] = 0x40;
    return b;
}

} // namespace

TEST(AudioClip, LoadsAGeneratedEffectByResourcePath) {
    Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
    AudioClip::clearCache();
    auto clip = AudioClip::load("sfx/TileEndTouch");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.10f, 0.01f);
    EXPECT_GT(peak(*clip), 0.5f);
    EXPECT_EQ(AudioClip::load("sfx/TileEndTouch"), clip); // shared
    AudioClip::clearCache();
}

TEST(AudioClip, DecodesOggVorbis) {
    const auto bytes = readFile(FRESCO_SOURCE_DIR "/tests/engine/audio/data/TileEndTouch.ogg");
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::fromBytes(bytes, "TileEndTouch.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.10f, 0.01f);
    EXPECT_GT(peak(*clip), 0.4f); // the same sound, lossy
}

TEST(AudioClip, ReadsPcmSamples) {
    auto clip = AudioClip::fromBytes(smallWav(100), "small");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 100u);
    EXPECT_FLOAT_EQ(clip->sample(50, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(50, 1), 0.5f); // mono answers for both sides
}

TEST(AudioClip, DamagedDataIsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not a wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}});
    auto truncated = smallWav(100);
    // The format fields run from byte 20 to 35, so a cut at 30 falls among them.
    truncated.resize(30);
    cases.push_back({"cut inside the format", truncated});
    auto zeroChannels = smallWav(10);
    zeroChannels[22] = 0;
    cases.push_back({"no channels", zeroChannels});
    auto badBlock = smallWav(10);
    // One 16-bit channel needs a block of 2 bytes, so 7 contradicts the other fields.
    badBlock[32] = 7;
    cases.push_back({"block size", badBlock});
    auto compressed = smallWav(10);
    compressed[20] = 2; // ADPCM
    cases.push_back({"compressed", compressed});
    auto hugeChunk = smallWav(10);
    // So close to the 32-bit limit that adding it to an offset in 32 bits would wrap round.
    put32(hugeChunk, 16, 0xFFFFFFF0u);
    cases.push_back({"format chunk larger than the file", hugeChunk});
    auto badOgg = readFile(FRESCO_SOURCE_DIR "/tests/engine/audio/data/TileEndTouch.ogg");
    badOgg.resize(60);
    cases.push_back({"cut ogg", badOgg});

    for (const auto& c : cases) {
        // A new capture for each case, so a line from an earlier one can't satisfy the check.
        LogCapture log;
        EXPECT_FALSE(AudioClip::fromBytes(c.bytes, "bad")) << c.what;
        EXPECT_TRUE(log.contains("audio clip bad: ")) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(AudioClip::load("sfx/NoSuchSound"));
    EXPECT_TRUE(log.contains("audio clip not found: sfx/NoSuchSound"));
}
