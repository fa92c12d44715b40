#include "host/platform/json_lines_analytics.h"

#include "host/core/log.h"
#include "host/platform/json_lines_analytics_format.h"
#include "host/platform/local_time.h"

namespace host {
namespace {

constexpr std::string_view kModule = "analytics";

// A line cut short by a crash gets its end, so that the next event starts on a line of its own.
bool EndsMidLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock)
    : file_(dataDir / kFileName), clock_(clock) {
    const bool endsMidLine = EndsMidLine(file_);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) {
        Log::Error(kModule, "cannot open " + file_.string() + " for appending; analytics events are dropped");
        return;
    }
    if (endsMidLine) out_ << '\n' << std::flush;
    // Room for the lines of a busy period, so that logging in a frame takes nothing from the heap.
    line_.reserve(kLineRoom);
    queue_.reserve(kQueueRoom);
    writing_.reserve(kQueueRoom);
    writer_ = std::thread([this] { RunWriter(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (!writer_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();  // the writer empties the queue before it stops
    ReportWriteFailure();
}

const std::string& JsonLinesAnalytics::TimeText(Clock::TimePoint now) {
    // The text has whole seconds: events in the same second share it.
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    if (!hasTime_ || second != timeSecond_) {
        FormatIso8601Local(now, timeText_);
        timeSecond_ = second;
        hasTime_ = true;
    }
    return timeText_;
}

void JsonLinesAnalytics::LogEvent(std::string_view name, ParamList params) {
    if (!writer_.joinable()) return;
    ReportWriteFailure();
    line_.clear();
    AppendEventJson(line_, TimeText(clock_.Now()), name, params);
    line_ += '\n';
    {
        const std::lock_guard lock(mutex_);
        queue_ += line_;
        ++queued_;
    }
    // No wake-up here: waking the writer is a system call, and the writer looks for lines on its own.
}

void JsonLinesAnalytics::Flush() {
    if (!writer_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = queued_;
        flushRequested_ = true;
        wake_.notify_one();
        written_.wait(lock, [&] { return done_ >= target; });
    }
    ReportWriteFailure();
}

void JsonLinesAnalytics::ReportWriteFailure() {
    if (writeFailed_.exchange(false))
        Log::Error(kModule, "cannot write to " + file_.string() + "; analytics events are dropped");
}

void JsonLinesAnalytics::RunWriter() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Stopping and flushing wake the writer at once; else it looks for lines once a period.
        wake_.wait_for(lock, WritePeriod, [&] { return stopping_ || flushRequested_; });
        flushRequested_ = false;
        if (!queue_.empty()) {
            // The buffers trade places, so both keep their room and a warm queue allocates nothing.
            writing_.swap(queue_);
            const std::uint64_t target = queued_;
            lock.unlock();
            Write(writing_);
            writing_.clear();
            lock.lock();
            done_ = target;
            written_.notify_all();
        }
        if (stopping_ && queue_.empty()) return;
    }
}

void JsonLinesAnalytics::Write(const std::string& lines) {
    if (failing_) out_ << '\n';  // the failed write may have left part of a line
    out_ << lines;
    out_.flush();
    if (out_) {
        failing_ = false;
        return;
    }
    if (!failing_) writeFailed_ = true;
    failing_ = true;
    out_.clear();
}

}  // namespace host
