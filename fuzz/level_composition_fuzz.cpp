// The stored composition of a random level ("<index>LvlObstacles"), as the save file may hold anything:
// any text gives a composition of pool entries or a problem to report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/generation/random_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<const host::Template*> pool = [] {
        static host::Template entries[20];
        std::vector<const host::Template*> p;
        for (const host::Template& t : entries) p.push_back(&t);
        return p;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<const host::Template*> out;
    std::string problem;
    if (RandomGenerator::Parse(text, pool, out, problem)) {
        if (out.empty()) __builtin_trap();
        for (const host::Template* t : out) {
            if (t < pool.front() || t > pool.back()) __builtin_trap();
        }
    } else if (problem.empty()) {
        __builtin_trap();
    }
    return 0;
}
