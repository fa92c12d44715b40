// Locating a time on a looping timeline: the hinted lookup agrees with the plain one, whatever the hint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "host/tween/internal/timing.h"

namespace host::tween_detail {
namespace {

// Times near loop boundaries, a few steps of rounding either side, and random times in between.
std::vector<double> TimesAcross(double duration, int loops, std::mt19937_64& random) {
    std::vector<double> times;
    for (int cycle = 0; cycle <= loops; ++cycle) {
        double edge = static_cast<double>(cycle) * duration;
        for (const double offset : {0.0, duration * kHintMargin, duration * kHintMargin * 2.0}) {
            double below = edge - offset;
            double above = edge + offset;
            for (int step = 0; step < 4; ++step) {
                if (below > 0.0) times.push_back(below);
                times.push_back(above);
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, 1e300);
            }
        }
    }
    std::uniform_real_distribution<double> anywhere(0.0, duration * loops);
    for (int i = 0; i < 200; ++i) times.push_back(anywhere(random));
    return times;
}

TEST(LocateHintedTest, GivesThePlainResultForAnyHint) {
    std::mt19937_64 random(7);
    for (const double duration : {0.5, 0.1 + 0.01 * 3, 1.0 / 3.0, 0.01666666753590107, 7.25, 1e-4}) {
        const int loops = 40;
        for (const double elapsed : TimesAcross(duration, loops, random)) {
            Timing plain;
            plain.duration = duration;
            plain.loops = kEndlessLoops;
            const CyclePoint expected = LocateInside(plain, elapsed);
            for (const std::uint16_t hint :
                 {std::uint16_t{0}, static_cast<std::uint16_t>(expected.cycle),
                  static_cast<std::uint16_t>(expected.cycle + 1),
                  static_cast<std::uint16_t>(expected.cycle - 1), std::uint16_t{65535}}) {
                Timing hinted = plain;
                hinted.cycleHint = hint;
                const CyclePoint point = LocateHinted(hinted, elapsed);
                ASSERT_EQ(point.cycle, expected.cycle) << "duration " << duration << " elapsed " << elapsed;
                ASSERT_EQ(point.time, expected.time) << "duration " << duration << " elapsed " << elapsed;
            }
        }
    }
}

TEST(LocateHintedTest, KeepsTheLoopFoundForTheNextStep) {
    Timing timing;
    timing.duration = 0.5;
    timing.loops = kEndlessLoops;
    EXPECT_EQ(LocateHinted(timing, 3.7).cycle, 7);
    EXPECT_EQ(timing.cycleHint, 7);
    // Past the hint's range the lookup still works; the hint is left as it was.
    const double far = 0.5 * 70000.0 + 0.25;
    EXPECT_EQ(LocateHinted(timing, far).cycle, 70000);
    EXPECT_EQ(timing.cycleHint, 7);
}

}  // namespace
}  // namespace host::tween_detail
