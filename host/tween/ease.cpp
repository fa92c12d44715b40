/*
 * Evaluates easing curves through one table that pairs each Ease with its authored name and its
 * function. EvaluateEase settles t at or beyond the end points itself and leaves the rest to the
 * curve; the name lookups read the same table in either direction. No state is kept between calls.
 */
#include "host/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace host {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Linear(float t) {
    return t;
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
float InOutQuad(float t) {
    // The second half mirrors the first around (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875. InOutCubic is built the same way.
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}
float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    return 1.0f - std::pow(1.0f - t, 3.0f);
}
float InOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}
// Dips to about -0.1 near t = 0.42 before it climbs; kBack sets the depth. OutBack mirrors this
// and overshoots to about 1.1.
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
// Each half is scaled by 0.5, so the larger kBackInOut is needed to keep the dip near 0.1.
float InOutBack(float t) {
    const float u = 2.0f * t;
    return t < 0.5f
               ? (u * u * ((kBackInOut + 1.0f) * u - kBackInOut)) / 2.0f
               : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
}
// The formula misses the start slightly, giving about -0.0005 at t = 0, hence the early return.
// kElastic makes one swing last 0.3 of t.
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
}
float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * wave) / 2.0f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * wave) / 2.0f + 1.0f;
}
// Four parabolas that meet at 1, where n equals d squared. Each later branch shifts t to the
// middle of its arc and adds the arc's lowest value: t = 0.5 falls in the second, becomes about
// -0.045 and gives 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

struct EaseEntry {
    std::string_view name;
    float (*function)(float);
};

// Indexed by Ease; the order must follow the enumeration.
constexpr std::array<EaseEntry, kEaseCount> kEases{{
    {"Linear", Linear},           {"InSine", InSine},
    {"OutSine", OutSine},         {"InOutSine", InOutSine},
    {"InQuad", InQuad},           {"OutQuad", OutQuad},
    {"InOutQuad", InOutQuad},     {"InCubic", InCubic},
    {"OutCubic", OutCubic},       {"InOutCubic", InOutCubic},
    {"InBack", InBack},           {"OutBack", OutBack},
    {"InOutBack", InOutBack},     {"InElastic", InElastic},
    {"OutElastic", OutElastic},   {"InOutElastic", InOutElastic},
    {"InBounce", InBounce},       {"OutBounce", OutBounce},
    {"InOutBounce", InOutBounce},
}};

// A number outside the table falls back to Linear, for the function and the name alike.
const EaseEntry& Entry(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kEases.size() ? kEases[index] : kEases[0];
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The end points are exact whatever rounding the formula does.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Entry(ease).function(t);
}

std::string_view EaseName(Ease ease) {
    return Entry(ease).name;
}

// The match is exact and case-sensitive, so "insine" gives nullopt. The position found becomes the
// Ease, which holds only while table and enumeration share their order.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEases.size(); ++i) {
        if (kEases[i].name == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace host
