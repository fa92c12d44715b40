// One analytics event as a line of JSON, written into a caller's buffer so that a warm buffer makes
// no allocation (an event is logged in the frame that completes a level).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace host {

// A parameter read in place: its key and text point into the caller's storage.
using ParamView = std::pair<std::string_view, std::variant<int, float, std::string_view>>;

// Appends {"time":"<time>","event":"<name>","params":{...}} (no line end) to `out`. Texts are escaped
// as JSON with UTF-8 kept as it is; bytes that are not UTF-8 become U+FFFD, one for each maximal
// ill-formed part. A float is written as the shortest decimal that reads back to it.
void AppendEventJson(std::string& out, std::string_view time, std::string_view name,
                     std::span<const ParamView> params);

// `text` as a JSON string, quotes included, appended to `out`.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace host
