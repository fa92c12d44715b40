// Where text sits in its rectangle; authored by name ("MiddleCenter").
#pragma once

#include <optional>
#include <string_view>

#include "host/core/fields_fwd.h"

namespace host {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

std::optional<TextAlignment> TextAlignmentFromName(std::string_view name);
std::string_view TextAlignmentName(TextAlignment alignment);

template <>
struct FieldReader<TextAlignment> {
    static void Read(TextAlignment& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
