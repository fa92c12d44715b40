// Drops every event, for runs that must leave no analytics behind (benchmarks, the autoplay bot).
#pragma once

#include "host/platform/analytics.h"

namespace host {

class NullAnalytics final : public Analytics {
  public:
    void LogEvent(std::string_view, const Params&) override {}
};

}  // namespace host
