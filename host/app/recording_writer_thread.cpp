// The recording's writer thread: it looks for queued lines once a period and appends them.
#include "host/app/recording_writer.h"

namespace host {

void RecordingWriter::StartWriter() {
    writer_ = std::thread([this] { RunWriter(); });
}

void RecordingWriter::StopWriter() {
    HandHeld();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void RecordingWriter::Flush() {
    if (files_.empty()) return;
    HandHeld();
    std::unique_lock lock(mutex_);
    // With queued_ at 7 and done_ at 5, this waits until done_ reaches 7; batches queued later do
    // not prolong it.
    const std::uint64_t target = queued_;
    flushRequested_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return done_ >= target; });
}

void RecordingWriter::RunWriter() {
    std::unique_lock lock(mutex_);
    while (true) {
        // A resting writer has no timeout, so its condition must also name queued lines and the
        // end of the rest, or it would sleep through both.
        if (resting_)
            wake_.wait(lock, [&] { return stopping_ || flushRequested_ || !queue_.empty() || !resting_; });
        else
            wake_.wait_for(lock, WritePeriod, [&] { return stopping_ || flushRequested_; });
        flushRequested_ = false;
        if (!queue_.empty()) {
            taken_.swap(queue_);
            // Read under the same lock as the swap: a batch appended during the write is not in
            // taken_ and must not count as done.
            const std::uint64_t target = queued_;
            lock.unlock();
            Write(taken_);
            taken_.clear();
            lock.lock();
            done_ = target;
        } else {
            done_ = queued_;
        }
        written_.notify_all();
        // Lines queued during the last write get another pass before the thread ends.
        if (stopping_ && queue_.empty()) return;
    }
}

bool RecordingWriter::WriteQueued() {
    return false;  // the thread writes
}

}  // namespace host
