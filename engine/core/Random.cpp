// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
#include "engine/core/Random.h"

#include "engine/core/StaticState.h"

namespace engine {
namespace {

// Expands one seed into four state words, then steps them to produce 64-bit values that range()
// and value01() reduce to the wanted interval. Each draw changes the state, so the order of calls
// determines the results.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::setSeed(uint64_t seed) {
    for (auto& s : mState)
        s = splitmix(seed);
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(mState[1] * 5, 7) * 9;
    // Taken before mState[1] changes below; the order of these updates is part of the sequence.
    const uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = rotl(mState[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // Widened first, since hi - lo can overflow int. A die roll, range(1, 6), has span 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = nextU64();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value01() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
    return static_cast<float>(nextU64() >> 40) * (1.0f / 16777216.0f);
}

Random& Random::shared() {
    static Random r;
    return r;
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{
    "engine::Random", engine::StaticState::Stage::Platform,
    [] { engine::Random::shared() = engine::Random(); }};
} // namespace
