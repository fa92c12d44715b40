// Small types shared by tweens and sequences: loop modes and the callables they keep.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/tween/inline_function.h"

namespace host {

// Restart plays every loop from the start; Yoyo plays every second loop backwards.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Loop count meaning "until killed".
inline constexpr int kEndlessLoops = -1;

using TweenCallback = InlineFunction<void()>;

using FloatGetter = InlineFunction<float()>;
using FloatSetter = InlineFunction<void(float)>;
using VectorGetter = InlineFunction<glm::vec3()>;
using VectorSetter = InlineFunction<void(const glm::vec3&)>;
using RotationGetter = InlineFunction<glm::quat()>;
using RotationSetter = InlineFunction<void(const glm::quat&)>;
// Colours are red, green, blue, alpha in [0, 1].
using ColorGetter = InlineFunction<glm::vec4()>;
using ColorSetter = InlineFunction<void(const glm::vec4&)>;

}  // namespace host
