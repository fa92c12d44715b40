// Desktop analytics: one JSON line per event appended to analytics.jsonl in the data folder.
//
// The line is made in the caller's frame into a reused buffer; a writer thread appends the queued
// lines to the file in order, once every WritePeriod, so no frame waits for the disk or even for a
// wake-up call. A crash loses at most the lines of the last period; a line cut short by one gets its
// end when the file is next opened. The destructor writes every queued line before it returns.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "host/platform/analytics.h"
#include "host/platform/clock.h"

namespace host {

class JsonLinesAnalytics final : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::chrono::milliseconds WritePeriod{20};

    // `clock` stamps each event and must outlive this object. A file that cannot be opened is logged;
    // events are then dropped.
    JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    // {"time":"<local ISO 8601>","event":"<name>","params":{...}}, queued for the writer.
    using Analytics::LogEvent;
    void LogEvent(std::string_view name, ParamList params) override;

    // Waits until every line queued so far is in the file (or its write failed, which is logged).
    void Flush();

    const std::filesystem::path& FilePath() const { return file_; }

  private:
    static constexpr std::size_t kLineRoom = 512;
    static constexpr std::size_t kQueueRoom = 8192;

    void RunWriter();
    void Write(const std::string& lines);
    void ReportWriteFailure();
    const std::string& TimeText(Clock::TimePoint now);

    std::filesystem::path file_;
    const Clock& clock_;

    // The caller's side: the line being made and the stamp of the last whole second it was made in.
    std::string line_;
    std::string timeText_;
    std::chrono::sys_seconds timeSecond_{};
    bool hasTime_ = false;

    // Shared with the writer.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::string queue_;  // whole lines, each ending in '\n'
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    bool flushRequested_ = false;
    std::atomic<bool> writeFailed_ = false;  // a write failed since the caller last reported it

    // The writer's alone once it runs.
    std::ofstream out_;
    std::string writing_;
    bool failing_ = false;  // a write failed; reported once until one succeeds again

    std::thread writer_;
};

}  // namespace host
