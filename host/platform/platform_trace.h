// The trace of requests that leave the game for the platform (share, notify, open-url, ...): with a
// sink installed, each one becomes a line "platform <request> <argument> | <argument> | ...".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// Receives one whole line, without its end of line.
using PlatformTraceSink = void (*)(std::string_view line);

// Installs the sink (nullptr: no trace); returns the one it replaces.
PlatformTraceSink SetPlatformTraceSink(PlatformTraceSink sink);
bool PlatformTraceOn();

// "platform <request> <a> | <b> | <c>"; a line break inside an argument is written as \n, so that
// every request stays on one line.
std::string PlatformTraceLine(std::string_view request, std::initializer_list<std::string_view> arguments);
// Sends that line to the sink, if one is installed.
void TracePlatform(std::string_view request, std::initializer_list<std::string_view> arguments);

}  // namespace host
