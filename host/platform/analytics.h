// The analytics service: named events with ordered, typed parameters.
#pragma once

#include <initializer_list>
#include <span>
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
    using Param = std::pair<std::string, Value>;
    // In the order given, which is the order they are written in.
    using Params = std::vector<Param>;
    using ParamList = std::span<const Param>;

    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, ParamList params) = 0;
    // A braced list of parameters lives on the caller's stack, so logging one allocates nothing
    // (an event is logged in the frame that completes a level).
    void LogEvent(std::string_view name, std::initializer_list<Param> params) {
        LogEvent(name, ParamList(params.begin(), params.size()));
    }

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::Analytics::Get(): no analytics service installed. Call host::Analytics::Set() at start-up "
        "(JsonLinesAnalytics in the game, RecordingAnalytics in tests, NullAnalytics to drop events).\n";
};

}  // namespace host
