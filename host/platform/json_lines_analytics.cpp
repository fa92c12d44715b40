#include "host/platform/json_lines_analytics.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "host/core/log.h"
#include "host/platform/local_time.h"

namespace host {
namespace {

constexpr std::string_view kModule = "analytics";

// The double nearest to the float's shortest decimal form, so 0.1f is written as 0.1 and not as
// 0.10000000149011612.
double Widened(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

nlohmann::ordered_json ToJson(const Analytics::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                return Widened(v);
            } else {
                return v;
            }
        },
        value);
}

// A line cut short by a crash gets its end, so that the next event starts on a line of its own.
bool EndsMidLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock)
    : file_(dataDir / kFileName), clock_(clock) {
    const bool endsMidLine = EndsMidLine(file_);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) {
        Log::Error(kModule, "cannot open " + file_.string() + " for appending; analytics events are dropped");
        return;
    }
    if (endsMidLine) out_ << '\n';
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const Params& params) {
    if (!out_.is_open()) return;
    nlohmann::ordered_json line;
    line["time"] = FormatIso8601Local(clock_.Now());
    line["event"] = std::string(name);
    auto& fields = line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) fields[key] = ToJson(value);
    // Names come from scene objects and may hold bytes that are not UTF-8: replaced, never thrown.
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesAnalytics::Append(const std::string& line) {
    if (failing_) out_ << '\n';  // the failed write may have left part of a line
    out_ << line << '\n';
    out_.flush();
    if (out_) {
        failing_ = false;
        return;
    }
    if (!failing_)
        Log::Error(kModule, "cannot write to " + file_.string() + "; analytics events are dropped");
    failing_ = true;
    out_.clear();
}

}  // namespace host
