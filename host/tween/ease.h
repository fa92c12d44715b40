// Easing curves: the standard families, evaluated from one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1, back and elastic leave the range in between.
float EvaluateEase(Ease ease, float t);

// Names as authored in data files: "Linear", "InSine", "OutBack", ...
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace host
