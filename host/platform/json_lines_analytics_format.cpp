#include "host/platform/json_lines_analytics_format.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace host {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The double nearest to the float's shortest decimal form, so 0.1f is written as 0.1 and not as
// 0.10000000149011612.
double Widened(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

void AppendAscii(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) >= 0x20) {
        out += c;
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    out += "\\u00";
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is ill-formed; then
// `end` is where the ill-formed part stops (the byte that broke it is read again as a new start).
std::size_t WellFormedLength(std::string_view text, std::size_t at, std::size_t& end) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte, narrowed for some leads
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past the last plane
    }
    end = at + 1;
    if (length == 0) return 0;
    for (; end < at + length; ++end) {
        if (end >= text.size() || byte(end) < low || byte(end) > high) return 0;
        low = 0x80, high = 0xBF;
    }
    return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            AppendAscii(out, text[at++]);
            continue;
        }
        std::size_t end = at;
        const std::size_t length = WellFormedLength(text, at, end);
        out.append(length ? text.substr(at, length) : Replacement);
        at = end;
    }
    out += '"';
}

void AppendEventJson(std::string& out, std::string_view time, std::string_view name,
                     std::span<const ParamView> params) {
    out += "{\"time\":";
    AppendJsonString(out, time);
    out += ",\"event\":";
    AppendJsonString(out, name);
    out += ",\"params\":{";
    bool first = true;
    for (auto it = params.begin(); it != params.end(); ++it) {
        // A key given twice is written once, at its first place, with its last value (as a JSON object
        // keeps it).
        const auto same = [&](const auto& p) { return p.first == it->first; };
        if (std::find_if(params.begin(), it, same) != it) continue;
        const auto& value = std::find_if(params.rbegin(), params.rend(), same)->second;
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, it->first);
        out += ':';
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    char digits[16];
                    const auto written = std::to_chars(digits, digits + sizeof digits, v);
                    out.append(digits, written.ptr);
                } else if constexpr (std::is_same_v<T, float>) {
                    // No event of the game carries a float; the library's number form is kept for them.
                    out += nlohmann::json(Widened(v)).dump();
                } else {
                    AppendJsonString(out, v);
                }
            },
            value);
    }
    out += "}}";
}

}  // namespace host
