/*
 * Converts alignments to and from their authored names through one table, and reads them from JSON
 * by name.
 */
#include "host/ui/text_alignment.h"

#include <array>
#include <string>

#include "host/core/fields.h"
#include "host/core/json.h"

namespace host {
namespace {

// Indexed by the enum's value, so the order must match TextAlignment's: "MiddleCenter" sits at
// index 4, which casts to TextAlignment::MiddleCenter.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

std::optional<TextAlignment> TextAlignmentFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<TextAlignment>(i);
    }
    return std::nullopt;
}

std::string_view TextAlignmentName(TextAlignment alignment) {
    // at() throws std::out_of_range for a value cast from outside the nine enumerators.
    return kNames.at(static_cast<std::size_t>(alignment));
}

void FieldReader<TextAlignment>::Read(TextAlignment& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected an alignment name such as \"MiddleCenter\"");
    const auto alignment = TextAlignmentFromName(j.get<std::string>());
    if (!alignment) ctx.Fail("unknown alignment \"" + j.get<std::string>() + "\"");
    out = *alignment;
}

}  // namespace host
