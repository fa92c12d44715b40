// Desktop analytics: one JSON line per event appended to analytics.jsonl in the data folder.
//
// The caller's frame only copies the event (its stamp, name and parameters) into a queue that keeps its
// room; the background writer makes the JSON lines and appends them to the file in order, once every
// WritePeriod, so no frame formats text, waits for the disk or even makes a wake-up call. A crash loses
// at most the events of the last period; a line cut short by one gets its end when the file is next
// opened. The destructor writes every queued event before it returns. While the game is away (its window
// minimised) the writer rests: it stops looking once a period and is woken by each event instead.
// A file with a bound is kept under it: past it, the oldest lines go and the newest half stays. When
// the data folder is deleted and made again (by the save file's writer), the file is made again too.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/background_writer.h"
#include "host/platform/analytics.h"
#include "host/platform/clock.h"
#include "host/platform/json_lines_analytics_format.h"

namespace host {

class JsonLinesAnalytics final : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::chrono::milliseconds WritePeriod{20};
#ifdef __EMSCRIPTEN__
    static constexpr std::uintmax_t BuildBound = 256 * 1024;  // the page's storage is small and shared
#else
    static constexpr std::uintmax_t BuildBound = 0;  // none
#endif

    // `clock` stamps each event and must outlive this object. A file that cannot be opened is logged;
    // events are then dropped. `bound`: the file's largest size in bytes, 0 for none.
    JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock,
                       std::uintmax_t bound = BuildBound,
                       BackgroundWriter::Mode writer = BackgroundWriter::BuildMode);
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
    void SetResting(bool resting) {
        writer_.SetResting(resting);
    }
    // How many times the writer has looked for events (for tests).
    std::uint64_t Looks() const {
        return writer_.Looks();
    }

    const std::filesystem::path& FilePath() const {
        return file_;
    }

  private:
    static constexpr std::size_t kQueueRoom = 8192;
    static constexpr std::size_t kLinesRoom = 16384;
    static constexpr std::size_t kParamsRoom = 16;
    static constexpr std::size_t kTimeRoom = 32;  // 2024-05-01T08:15:00+02:00

    // The writer's pass: writes the queue's lines.
    BackgroundWriter::Outcome WriteQueued();
    // Turns the queued events into lines (appended to lines_).
    void Format(std::string_view events);
    void Write(const std::string& lines);
    void KeepWithinBound();
    const std::string& TimeText(Clock::TimePoint time);

    std::filesystem::path file_;
    const Clock& clock_;
    const std::uintmax_t bound_;

    std::string queue_;  // under the writer's lock: events, each as EventRecord writes it

    // The writer's alone once it runs.
    std::ofstream out_;
    std::string taken_;  // the queue's events being written; trades places with queue_
    std::string lines_;
    std::vector<ParamView> params_;
    std::string timeText_;  // the stamp of the last whole second an event was made in
    std::chrono::sys_seconds timeSecond_{};
    bool hasTime_ = false;
    bool failing_ = false;              // a write failed; logged once until one succeeds again
    std::atomic<bool> reopen_ = false;  // the folder was made again: the file goes on in the new one

    bool running_ = false;     // the file is open and the writer takes events
    BackgroundWriter writer_;  // last: it stops before what its pass uses goes
};

}  // namespace host
