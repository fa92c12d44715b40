// Desktop analytics: one JSON line per event appended to analytics.jsonl in the data folder.
#pragma once

#include <filesystem>
#include <fstream>

#include "host/platform/analytics.h"
#include "host/platform/clock.h"

namespace host {

class JsonLinesAnalytics final : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `clock` stamps each event and must outlive this object. A file that cannot be opened is logged;
    // events are then dropped.
    JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock);

    // {"time":"<local ISO 8601>","event":"<name>","params":{...}}, flushed at once.
    void LogEvent(std::string_view name, const Params& params) override;

    const std::filesystem::path& FilePath() const { return file_; }

  private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    const Clock& clock_;
    std::ofstream out_;
    bool failing_ = false;  // a write failed; logged once until one succeeds again
};

}  // namespace host
