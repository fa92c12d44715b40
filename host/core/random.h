// The one shared random generator. The game draws from it; only the host seeds it.
#pragma once

#include <cstdint>

namespace host {

class Random {
  public:
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

  private:
    friend class RandomSeed;
};

// Host-side seeding (the command line's --seed, tests). Not for game code.
class RandomSeed {
  public:
    static void Set(std::uint64_t seed);
    static void FromEntropy();
    // A seed drawn from entropy, for a run that records the seed it plays with.
    static std::uint64_t Pick();
};

}  // namespace host
