// What a tween animates: the start and end values with the setter that writes them, per value type,
// and apart from them the getter that reads the start once.
#pragma once

#include <variant>

#include <glm/gtc/quaternion.hpp>

#include "host/tween/tween_types.h"

namespace host::tween_detail {

template <typename T, typename GetterType, typename Setter>
struct ValueTrack {
    using Value = T;
    using Getter = GetterType;
    T start{};
    T end{};
    Setter set;
};

using FloatTrack = ValueTrack<float, FloatGetter, FloatSetter>;
using VectorTrack = ValueTrack<glm::vec3, VectorGetter, VectorSetter>;
using RotationTrack = ValueTrack<glm::quat, RotationGetter, RotationSetter>;
using ColorTrack = ValueTrack<glm::vec4, ColorGetter, ColorSetter>;

using TweenValue = std::variant<FloatTrack, VectorTrack, RotationTrack, ColorTrack>;
using TweenGetter = std::variant<FloatGetter, VectorGetter, RotationGetter, ColorGetter>;

// Not clamped: back and elastic eases overshoot the end value on purpose.
template <typename T>
T Interpolate(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

// Rotations take the shorter arc; the end points are returned as given.
inline glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float t) {
    if (t == 0.0f) return from;
    if (t == 1.0f) return to;
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace host::tween_detail
