#include "host/core/random.h"

#include <random>

namespace host {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// The generator is the same in every standard library, the distributions are not: these are ours, so
// a seed gives the same draws in every build. They draw what GCC's library draws, which the desktop
// build had used.

// A value in [0, range), range > 0: the high half of a 64 × 64-bit product, rejecting the few draws of
// the short first stretch that would make some values likelier (Lemire's method).
std::uint64_t Below(std::uint64_t range) {
    __extension__ using Wide = unsigned __int128;
    Wide product = static_cast<Wide>(Generator()()) * range;
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = -range % range;
        while (low < threshold) {
            product = static_cast<Wide>(Generator()()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// [0, 1): 64 bits scaled into a float, a draw that rounds up to 1 taken as the float just below it.
float Canonical() {
    const float value = static_cast<float>(Generator()()) / 18446744073709551616.0f;  // 2^64
    return value >= 1.0f ? 0.99999994f : value;
}

std::uint64_t Widened(int value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = Widened(maxExclusive - 1) - Widened(minInclusive);
    return static_cast<int>(Below(span + 1) + Widened(minInclusive));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return Canonical() * (maxInclusive - minInclusive) + minInclusive;
}

void RandomSeed::Set(std::uint64_t seed) {
    Generator().seed(seed);
}
void RandomSeed::FromEntropy() {
    Generator().seed(std::random_device{}());
}
std::uint64_t RandomSeed::Pick() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace host
