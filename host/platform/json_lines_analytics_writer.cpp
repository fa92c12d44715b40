// The analytics writer thread: it looks for queued events once a period and appends their lines.
#include "host/platform/json_lines_analytics.h"

namespace host {

void JsonLinesAnalytics::StartWriter() {
    writer_ = std::thread([this] { RunWriter(); });
}

void JsonLinesAnalytics::StopWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.WakeNow();
    writer_.join();
}

void JsonLinesAnalytics::Flush() {
    if (!running_) return;
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = queued_;
        flushRequested_ = true;
        wake_.WakeNow();
        written_.wait(lock, [&] { return done_ >= target; });
    }
    ReportWriteFailure();
}

void JsonLinesAnalytics::RunWriter() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.Wait(
            lock, [&] { return stopping_ || flushRequested_; }, [&] { return !queue_.empty(); });
        flushRequested_ = false;
        if (!queue_.empty()) {
            // The buffers trade places, so both keep their room and a warm queue allocates nothing.
            taken_.swap(queue_);
            const std::uint64_t target = queued_;
            lock.unlock();
            Format(taken_);
            taken_.clear();
            Write(lines_);
            lines_.clear();
            lock.lock();
            done_ = target;
            written_.notify_all();
        }
        if (stopping_ && queue_.empty()) return;
    }
}
}  // namespace host
