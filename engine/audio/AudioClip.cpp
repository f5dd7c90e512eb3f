// Sound decoding. WAV is read by our own chunk parser with every size checked against the
// buffer; Ogg Vorbis goes through stb_vorbis. Files with more than two channels keep the first
// two, which is what a front-left/front-right mix would play anyway.
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include <stb_vorbis.h>

namespace engine {
namespace {

// Decodes WAV or Ogg Vorbis bytes into interleaved float samples with one or two channels, and
// keeps the results by resource path. Loading checks the cache, finds the resource, and lets the
// leading bytes choose the decoder. Both decoders validate the container before reading samples,
// bring values into -1 to 1, and finish in fromSamples, which builds the clip. A rejected file is
// logged and gives null; only successful clips enter the cache, so a failed path is tried again on
// the next load.
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Sets no upper channel limit, because the decoders accept more channels than they keep; each
// caller adds its own bound.
bool validFormat(int frequency, int channels) {
    return frequency >= AudioClip::MIN_FREQUENCY && frequency <= AudioClip::MAX_FREQUENCY &&
           channels >= 1;
}

// Frames count one sample per channel, so interleaved totals must be divided by the channel count
// first. A clip of exactly the maximum length passes.
bool tooLong(size_t frames, int frequency) {
    return static_cast<double>(frames) > AudioClip::MAX_SECONDS * frequency;
}

// Integer samples are divided by half their range, so the lowest value maps to exactly -1 and the
// highest falls just short of 1. The caller must have limited bits to the sizes handled here: any
// float size other than 32 is read as eight bytes, any other integer size as four.
float pcmSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return std::isfinite(f) ? std::fmax(-1.0f, std::fmin(1.0f, f)) : 0.0f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? static_cast<float>(std::fmax(-1.0, std::fmin(1.0, d))) : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV is unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
    case 24: {
        int32_t v = int32_t(p[0]) | int32_t(p[1]) << 8 | int32_t(p[2]) << 16;
        // Extends the sign from bit 23: 0xFFFFFF is 16777215, and subtracting 16777216 gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<int32_t>(u32(p))) / 2147483648.0f;
    }
}

// The Ogg page checksum: polynomial 0x04c11db7, no reflection, zero start.
uint32_t oggCrc(const uint8_t* data, size_t size) {
    // Built once, on first use: each entry is the effect of one top byte shifted through eight
    // steps, so the loop below can take whole bytes. Entry 1, for example, is the polynomial
    // itself.
    static const auto TABLE = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ TABLE[((crc >> 24) ^ data[i]) & 0xffu];
    return crc;
}

// stb_vorbis trusts the stream: a damaged page or a comment header whose lengths run past
// its packet makes it write out of bounds. So every page's checksum is verified and the
// comment header's lengths are checked before the decoder sees the data. Empty when fine.
std::string checkOgg(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    // The last element is the packet still being filled, so a size of n means n - 1 packets are
    // complete. It lives outside the page loop because a packet may continue on the next page.
    std::vector<std::vector<uint8_t>> packets(1);
    size_t pos = 0;
    uint32_t serial = 0;
    bool first = true;
    while (pos < size) {
        // A page starts with 27 fixed bytes: the mark, a version that must be 0, and at the end
        // the number of segments. Comparing against the bytes left, rather than adding to pos,
        // keeps each check within the buffer.
        if (size - pos < 27 || std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0)
            return "damaged Ogg page";
        const size_t segments = data[pos + 26];
        if (size - pos < 27 + segments)
            return "damaged Ogg page";
        // The segment table holds one length byte per segment, and their sum is the size of the
        // page body.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[pos + 27 + i];
        const size_t pageSize = 27 + segments + body;
        if (size - pos < pageSize)
            return "cut Ogg page";
        // The checksum is defined over the page with its own four bytes zeroed, so it is computed
        // on a copy and the input stays untouched.
        std::vector<uint8_t> page(data + pos, data + pos + pageSize);
        const uint32_t stored = u32(page.data() + 22);
        std::memset(page.data() + 22, 0, 4);
        if (oggCrc(page.data(), page.size()) != stored)
            return "Ogg page checksum mismatch";
        const uint32_t pageSerial = u32(data + pos + 14);
        // The first page fixes which logical stream is inspected; pages with another serial are
        // still checksummed but add nothing to the packets.
        if (first)
            serial = pageSerial;
        first = false;
        // The first three packets of the stream are its headers; collect them whole.
        if (pageSerial == serial && packets.size() <= 3) {
            const uint8_t* segment = data + pos + 27 + segments;
            for (size_t i = 0; i < segments && packets.size() <= 3; ++i) {
                const size_t len = data[pos + 27 + i];
                packets.back().insert(packets.back().end(), segment, segment + len);
                segment += len;
                // A length of 255 means the packet goes on; anything shorter ends it. A 600-byte
                // packet is 255, 255, 90, and a 510-byte one needs a closing 0.
                if (len < 255)
                    packets.emplace_back();
            }
        }
        pos += pageSize;
    }
    // Three elements mean the identification and comment packets are both complete, which makes
    // packets[1] whole. Empty input also ends here.
    if (packets.size() < 3)
        return "Ogg headers missing";
    const std::vector<uint8_t>& comment = packets[1];
    // Type byte 3 and "vorbis" take seven bytes, and four more are needed for the vendor length
    // read next.
    if (comment.size() < 7 + 4 || comment[0] != 3 || std::memcmp(comment.data() + 1, "vorbis", 6))
        return "damaged Vorbis comment header";
    size_t at = 7;
    // Moves forward only if n bytes remain. The position therefore never passes the end, and the
    // subtraction cannot wrap even for a length near 4 GB.
    auto take = [&](size_t n) {
        if (comment.size() - at < n)
            return false;
        at += n;
        return true;
    };
    const uint32_t vendor = u32(comment.data() + at);
    if (!take(4) || !take(vendor) || comment.size() - at < 4)
        return "damaged Vorbis comment header";
    const uint32_t count = u32(comment.data() + at);
    take(4);
    // Every entry needs at least its four length bytes, so 40 remaining bytes allow at most 10
    // entries. This bounds the loop before it starts.
    if (count > (comment.size() - at) / 4)
        return "damaged Vorbis comment header";
    for (uint32_t i = 0; i < count; ++i) {
        if (comment.size() - at < 4)
            return "damaged Vorbis comment header";
        const uint32_t len = u32(comment.data() + at);
        if (!take(4) || !take(len))
            return "damaged Vorbis comment header";
    }
    return {};
}

// The map shares ownership, so a cached clip stays alive until clearCache even when nobody else
// holds it.
std::map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples) {
    // The format check comes first because it rules out zero channels before the remainder is
    // taken. Samples must form whole frames; an empty list passes and gives a clip with no frames.
    if (!validFormat(frequency, channels) || channels > 2 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::error(logLine("audio clip ", name, ": unsupported format ", frequency, " Hz, ",
                           channels, " channels"));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->mName = std::move(name);
    clip->mFrequency = frequency;
    clip->mChannels = channels;
    clip->mSamples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::vector<uint8_t>& bytes,
                                              const std::string& name) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::error(logLine("audio clip ", name, ": ", why));
        return nullptr;
    };
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");

    int format = 0, channels = 0, bits = 0, frequency = 0, blockAlign = 0;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    // Requires a full chunk header, which also keeps the subtraction for the available bytes from
    // wrapping.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t chunkSize = u32(chunk + 4);
        const size_t available = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available)
                return fail("damaged format chunk");
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            frequency = static_cast<int>(u32(chunk + 12));
            blockAlign = u16(chunk + 20);
            bits = u16(chunk + 22);
            // The sub-format's first two bytes carry the same codes as the plain format field, so
            // the checks below serve both layouts. The 40-byte minimum keeps this read inside the
            // chunk.
            if (format == 0xFFFE && chunkSize >= 40)
                format = u16(chunk + 8 + 24); // the sub-format of WAVE_FORMAT_EXTENSIBLE
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream leave the size open; take what is there.
            pcm = chunk + 8;
            pcmBytes = chunkSize > available ? available : chunkSize;
            // With the format known nothing more is needed; otherwise the walk continues, so a
            // format chunk placed after the data is still found.
            if (haveFormat)
                break;
        }
        if (chunkSize > available)
            break;
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes. The pad
        // may carry pos past the end, which the loop condition handles.
        pos += 8 + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat)
        return fail("no format chunk");
    if (!pcm)
        return fail("no data chunk");
    const bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        return fail("only PCM and float WAV files are supported");
    // Admits only the sizes pcmSample can decode, and guarantees at least one byte per sample.
    if (!(isFloat ? (bits == 32 || bits == 64)
                  : (bits == 8 || bits == 16 || bits == 24 || bits == 32)))
        return fail("unsupported sample size");
    if (!validFormat(frequency, channels) || channels > 16)
        return fail("unsupported rate or channel count");
    const int bytesPerSample = bits / 8;
    // Ties the frame stride to the sample layout, for example 6 bytes for 24-bit stereo. It also
    // proves the stride is not zero, which the division below relies on, and keeps every sample
    // read inside its frame.
    if (blockAlign != bytesPerSample * channels)
        return fail("inconsistent block size");

    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 4-byte frames give 2
    // frames.
    const size_t frames = pcmBytes / static_cast<size_t>(blockAlign);
    if (tooLong(frames, frequency))
        return fail("too long");
    const int keep = channels > 2 ? 2 : channels;
    std::vector<float> samples;
    samples.reserve(frames * static_cast<size_t>(keep));
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = pcm + f * static_cast<size_t>(blockAlign);
        for (int c = 0; c < keep; ++c)
            samples.push_back(pcmSample(frame + c * bytesPerSample, bits, isFloat));
    }
    return fromSamples(name, frequency, keep, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromOgg(const std::vector<uint8_t>& bytes,
                                              const std::string& name) {
    // The decoder takes the length as an int, hence the upper size limit.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 ||
        bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::error(logLine("audio clip ", name, ": not an Ogg file"));
        return nullptr;
    }
    if (const std::string problem = checkOgg(bytes); !problem.empty()) {
        Log::error(logLine("audio clip ", name, ": ", problem));
        return nullptr;
    }
    // The decoder sizes its tables from the file's header; a fixed arena keeps a damaged
    // header from asking for gigabytes.
    std::vector<char> arena(OGG_DECODER_BYTES);
    // The decoder works inside this memory, so the arena must outlive it; samples are copied out
    // before the function returns.
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    if (!vorbis) {
        Log::error(logLine("audio clip ", name, ": damaged Ogg Vorbis data (", error, ")"));
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const int frequency = static_cast<int>(info.sample_rate);
    // From here on the decoder is open, so each way out has to close it.
    if (!validFormat(frequency, channels)) {
        stb_vorbis_close(vorbis);
        Log::error(logLine("audio clip ", name, ": unsupported rate or channel count"));
        return nullptr;
    }
    const int keep = channels > 2 ? 2 : channels;
    std::vector<float> samples;
    std::vector<float> buffer(4096u * static_cast<size_t>(channels));
    bool overLong = false;
    for (;;) {
        // The buffer size is passed in floats over all channels, but the result counts frames: a
        // stereo buffer of 8192 floats returns at most 4096. Zero or less ends the stream.
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, buffer.data(),
                                                                 static_cast<int>(buffer.size()));
        if (got <= 0)
            break;
        for (int f = 0; f < got; ++f)
            for (int c = 0; c < keep; ++c)
                samples.push_back(buffer[static_cast<size_t>(f * channels + c)]);
        // Tested after every block, so an overlong stream is abandoned at most one block past the
        // limit instead of being decoded in full.
        if (tooLong(samples.size() / static_cast<size_t>(keep), frequency)) {
            overLong = true;
            break;
        }
    }
    stb_vorbis_close(vorbis);
    if (overLong) {
        Log::error(logLine("audio clip ", name, ": too long"));
        return nullptr;
    }
    // Lossy decoding can overshoot full scale, so values are clamped here, and non-finite ones
    // become silence.
    for (float& s : samples)
        s = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
    return fromSamples(name, frequency, keep, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(const std::vector<uint8_t>& bytes,
                                                const std::string& name) {
    // Everything without the Ogg mark goes to the WAV reader, which makes its own header check and
    // reports unknown data.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return fromOgg(bytes, name);
    return fromWav(bytes, name);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath) {
    auto& c = cache();
    if (auto it = c.find(resourcePath); it != c.end())
        return it->second;
    std::string found;
    // The exact path wins, then ".wav", then ".ogg". The suffix only locates the resource; the
    // content decides how it is decoded.
    for (const char* suffix : {"", ".wav", ".ogg"}) {
        const std::string candidate = resourcePath + suffix;
        if (Resources::exists(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        Log::error(logLine("audio clip not found: ", resourcePath));
        return nullptr;
    }
    auto bytes = Resources::bytes(found);
    if (!bytes)
        return nullptr;
    auto clip = fromBytes(*bytes, resourcePath);
    // Stored under the path as requested, not the one found, so asking with and without the suffix
    // creates two separate clips.
    if (clip)
        c[resourcePath] = clip;
    return clip;
}

void AudioClip::clearCache() {
    // Clips still held elsewhere survive, but the next load of the same path decodes again and
    // returns a different object.
    cache().clear();
}

} // namespace engine
