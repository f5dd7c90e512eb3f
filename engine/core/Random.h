// The shared random source. Our own distributions over a 64-bit generator, so a seed gives the
// same sequence on every standard library (the web build uses a different one).
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed5eedULL) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t nextU64();
    // Uniform in [lo, hi] inclusive; lo when hi < lo.
    int range(int lo, int hi);
    // Uniform in [0, n); 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : range(0, n - 1); }
    // Uniform in [0, 1).
    float value01();
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * value01(); }

    // The process-wide source: `--seed` seeds it, gameplay draws from it.
    static Random& shared();

  private:
    uint64_t mState[4];
};

} // namespace engine
