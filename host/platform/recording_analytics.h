// Keeps every event in memory, for tests that check what the game reports.
#pragma once

#include <string>
#include <vector>

#include "host/platform/analytics.h"

namespace host {

struct RecordedEvent {
    std::string name;
    Analytics::Params params;

    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

class RecordingAnalytics final : public Analytics {
  public:
    using Analytics::LogEvent;
    void LogEvent(std::string_view name, ParamList params) override {
        events_.push_back({std::string(name), Params(params.begin(), params.end())});
    }

    const std::vector<RecordedEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

  private:
    std::vector<RecordedEvent> events_;
};

}  // namespace host
