// The analytics service: named events with ordered, typed parameters.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/service_slot.h"

namespace host {

class Analytics : public InstalledService<Analytics> {
  public:
    using Value = std::variant<int, float, std::string>;
    // In the order given, which is the order they are written in.
    using Params = std::vector<std::pair<std::string, Value>>;

    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, const Params& params) = 0;

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::Analytics::Get(): no analytics service installed. Call host::Analytics::Set() at start-up "
        "(JsonLinesAnalytics in the game, RecordingAnalytics in tests, NullAnalytics to drop events).\n";
};

}  // namespace host
