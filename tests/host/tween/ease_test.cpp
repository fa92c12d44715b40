/*
 * Checks the easing functions in three ways: properties shared by the whole enum, sample values
 * for single curves, and behaviour beyond the 0 to 1 range. The loop over kEaseCount picks up a
 * new curve by itself, while its sample values have to be added to the table by hand.
 */
#include "host/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        // Close to the ends the curves are continuous with their end points.
        EXPECT_NEAR(EvaluateEase(ease, 0.0001f), 0.0f, 0.01f);
        EXPECT_NEAR(EvaluateEase(ease, 0.9999f), 1.0f, 0.01f);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // A name that matches no curve gives nullopt, not a fallback curve.
    EXPECT_EQ(EaseFromName("outback"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

class EaseValueTest : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseValueTest, MatchesTheStandardFormula) {
    const EaseSample sample = GetParam();
    EXPECT_NEAR(EvaluateEase(sample.ease, sample.t), sample.expected, 1e-4f) << EaseName(sample.ease);
}

// Related rows can be checked against each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375, and
// InOutBounce at 0.25 is half of that, 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(
        EaseSample{Ease::Linear, 0.3f, 0.3f},
        EaseSample{Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        EaseSample{Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        EaseSample{Ease::InOutSine, 0.25f, 0.1464466f}, EaseSample{Ease::InQuad, 0.5f, 0.25f},
        EaseSample{Ease::OutQuad, 0.5f, 0.75f}, EaseSample{Ease::InOutQuad, 0.25f, 0.125f},
        EaseSample{Ease::InOutQuad, 0.75f, 0.875f}, EaseSample{Ease::InCubic, 0.5f, 0.125f},
        EaseSample{Ease::OutCubic, 0.5f, 0.875f}, EaseSample{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseSample{Ease::InBack, 0.5f, -0.0876975f}, EaseSample{Ease::OutBack, 0.5f, 1.0876975f},
        EaseSample{Ease::InOutBack, 0.25f, -0.0996818f}, EaseSample{Ease::OutElastic, 0.1f, 1.25f},
        EaseSample{Ease::InElastic, 0.9f, -0.25f}, EaseSample{Ease::OutBounce, 0.5f, 0.765625f},
        EaseSample{Ease::InBounce, 0.5f, 0.234375f}, EaseSample{Ease::InOutBounce, 0.25f, 0.1171875f}));

TEST(EaseTest, OutBackOvershootsOneBeforeSettling) {
    float peak = 0.0f;
    // The end points are left out because they are exact. The peak lies inside, at about 1.1.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

TEST(EaseTest, InputsOutsideTheUnitRangeAreClamped) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    // Without the clamp, squaring 2 would give 4.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 2.0f), 1.0f);
}

}  // namespace
}  // namespace host
