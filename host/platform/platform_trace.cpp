/*
 * Builds one line of text per platform request and passes it to a single process-wide sink, a
 * plain function pointer that is null while tracing is off.
 */
#include "host/platform/platform_trace.h"

namespace host {
namespace {

PlatformTraceSink sink_ = nullptr;

void AppendEscaped(std::string& line, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
}

}  // namespace

// The returned sink lets a caller put the earlier one back when done.
PlatformTraceSink SetPlatformTraceSink(PlatformTraceSink sink) {
    const PlatformTraceSink previous = sink_;
    sink_ = sink;
    return previous;
}

bool PlatformTraceOn() {
    return sink_ != nullptr;
}

std::string PlatformTraceLine(std::string_view request, std::initializer_list<std::string_view> arguments) {
    std::string line = "platform ";
    line += request;
    // A blank precedes the first argument and a bar each later one: "share" with "a" and "b" gives
    // "platform share a | b".
    const char* separator = " ";
    for (const std::string_view argument : arguments) {
        line += separator;
        AppendEscaped(line, argument);
        separator = " | ";
    }
    return line;
}

void TracePlatform(std::string_view request, std::initializer_list<std::string_view> arguments) {
    if (sink_) sink_(PlatformTraceLine(request, arguments));
}

}  // namespace host
