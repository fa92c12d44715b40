// The analytics service: named events with ordered, typed parameters.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

class Analytics {
  public:
    using Value = std::variant<int, float, std::string>;
    // In the order given, which is the order they are written in.
    using Params = std::vector<std::pair<std::string, Value>>;

    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, const Params& params) = 0;

    // Installs the process-wide service (not owned); nullptr uninstalls it.
    static void Set(Analytics* analytics);
    // The installed service; aborts with a message when none is installed.
    static Analytics& Get();
    static bool IsSet();
};

}  // namespace host
