/*
 * Draws from one generator shared by the process, seeded from the system's entropy on first use
 * and reseeded through RandomSeed to repeat a sequence.
 */
#include "host/core/random.h"

#include <random>

namespace host {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends: Range(0, 3) asks for 0 to 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Generator());
}

void RandomSeed::Set(std::uint64_t seed) {
    Generator().seed(seed);
}
void RandomSeed::FromEntropy() {
    Generator().seed(std::random_device{}());
}

}  // namespace host
