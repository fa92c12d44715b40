// Desktop analytics: one JSON line per event appended to analytics.jsonl in the data folder.
//
// The caller's frame only copies the event (its stamp, name and parameters) into a queue that keeps its
// room; a writer thread makes the JSON lines and appends them to the file in order, once every
// WritePeriod, so no frame formats text, waits for the disk or even makes a wake-up call. A crash loses
// at most the events of the last period; a line cut short by one gets its end when the file is next
// opened. The destructor writes every queued event before it returns. While the game is away (its window
// minimised) the writer rests: it stops looking once a period and is woken by each event instead.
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
#include <vector>

#include "host/core/writer_wake.h"
#include "host/platform/analytics.h"
#include "host/platform/clock.h"
#include "host/platform/json_lines_analytics_format.h"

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

    // {"time":"<local ISO 8601>","event":"<name>","params":{...}}, made and written by the writer.
    using Analytics::LogEvent;
    void LogEvent(std::string_view name, ParamList params) override;

    // Waits until every line queued so far is in the file (or its write failed, which is logged).
    void Flush();

    // Resting, the writer no longer wakes once a period; an event then wakes it. Events already queued
    // are written at once.
    void SetResting(bool resting) { wake_.SetResting(resting); }
    // How many times the writer has looked for events (for tests).
    std::uint64_t Looks() const { return wake_.Looks(); }

    const std::filesystem::path& FilePath() const { return file_; }

  private:
    static constexpr std::size_t kQueueRoom = 8192;
    static constexpr std::size_t kLinesRoom = 16384;
    static constexpr std::size_t kParamsRoom = 16;
    static constexpr std::size_t kTimeRoom = 32;  // 2024-05-01T08:15:00+02:00

    // The writer: a thread on the desktop, passes after the frames where there are no threads.
    void StartWriter();
    void StopWriter();  // after everything queued is written
    void RunWriter();
    bool WriteQueued();  // one pass: writes the queue's lines; whether there were any
    // Turns the queued events into lines (appended to lines_).
    void Format(std::string_view events);
    void Write(const std::string& lines);
    void ReportWriteFailure();
    const std::string& TimeText(Clock::TimePoint time);

    std::filesystem::path file_;
    const Clock& clock_;

    // Shared with the writer.
    std::mutex mutex_;
    WriterWake wake_{mutex_, WritePeriod};
    std::condition_variable written_;
    std::string queue_;  // events, each as EventRecord writes it
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    bool flushRequested_ = false;
    std::atomic<bool> writeFailed_ = false;  // a write failed since the caller last reported it

    // The writer's alone once it runs.
    std::ofstream out_;
    std::string taken_;  // the queue's events being written; trades places with queue_
    std::string lines_;
    std::vector<ParamView> params_;
    std::string timeText_;  // the stamp of the last whole second an event was made in
    std::chrono::sys_seconds timeSecond_{};
    bool hasTime_ = false;
    bool failing_ = false;  // a write failed; reported once until one succeeds again

    bool running_ = false;  // the file is open and the writer takes events
    std::thread writer_;
};

}  // namespace host
