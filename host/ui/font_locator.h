// Finds installed font files with fontconfig.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The file fontconfig picks for `family` (regular or bold). A substitute of another family is
// returned too, with a warning in the log; none when fontconfig finds no font at all.
std::optional<std::string> FindFontFile(std::string_view family, bool bold);

}  // namespace host
