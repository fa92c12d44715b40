// Drops every event, for runs that must leave no analytics behind (benchmarks, the autoplay bot).
#pragma once

#include "host/platform/analytics.h"

namespace host {

class NullAnalytics final : public Analytics {
  public:
    using Analytics::LogEvent;
    void LogEvent(std::string_view, ParamList) override {}
};

}  // namespace host
