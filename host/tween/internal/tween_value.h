// What a tween animates: the start and end values with the setter that writes them, per value type,
// and apart from them the getter that reads the start once.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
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

// How a new tween's value is handed to the engine; the engine keeps it as a TrackSlot.
using TweenValue = std::variant<FloatTrack, VectorTrack, RotationTrack, ColorTrack>;
using TweenGetter = std::variant<FloatGetter, VectorGetter, RotationGetter, ColorGetter>;

// Which track a TrackSlot holds. In the order of TweenValue's alternatives, after None.
enum class ValueKind : std::uint8_t { None, Float, Vector, Rotation, Color };

// One track of any kind, its kind kept by the owner: the record stores it beside its other flags, so
// that the step of a float tween reads one cache line of state and one of setter.
union TrackSlot {
    TrackSlot() {}
    TrackSlot(const TrackSlot&) = delete;
    TrackSlot& operator=(const TrackSlot&) = delete;
    ~TrackSlot() {}  // the owner destroys the track it knows of (Clear)

    FloatTrack floats;
    VectorTrack vector;
    RotationTrack rotation;
    ColorTrack color;
};

// Calls `fn` with the track of `kind`; nothing for None.
template <typename Fn>
[[gnu::always_inline]] inline void VisitTrack(ValueKind kind, TrackSlot& slot, Fn&& fn) {
    switch (kind) {
        case ValueKind::Float:
            fn(slot.floats);
            break;
        case ValueKind::Vector:
            fn(slot.vector);
            break;
        case ValueKind::Rotation:
            fn(slot.rotation);
            break;
        case ValueKind::Color:
            fn(slot.color);
            break;
        case ValueKind::None:
            break;
    }
}

// The member of the slot that holds a track of type `Track`.
template <typename Track>
Track& MemberFor(TrackSlot& slot) {
    if constexpr (std::is_same_v<Track, FloatTrack>) return slot.floats;
    if constexpr (std::is_same_v<Track, VectorTrack>) return slot.vector;
    if constexpr (std::is_same_v<Track, RotationTrack>) return slot.rotation;
    if constexpr (std::is_same_v<Track, ColorTrack>) return slot.color;
}

// Moves `value` into an empty slot and returns its kind.
inline ValueKind Emplace(TrackSlot& slot, TweenValue&& value) {
    const auto kind = static_cast<ValueKind>(value.index() + 1);
    std::visit(
        [&slot](auto& track) {
            using Track = std::decay_t<decltype(track)>;
            std::construct_at(&MemberFor<Track>(slot), std::move(track));
        },
        value);
    return kind;
}

// Destroys the track of `kind`, leaving the slot empty.
inline void Clear(ValueKind kind, TrackSlot& slot) {
    VisitTrack(kind, slot, [](auto& track) { std::destroy_at(&track); });
}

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
