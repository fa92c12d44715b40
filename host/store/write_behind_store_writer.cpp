// The store's writer thread: it looks for queued writes once a period and commits them in order.
#include "host/store/write_behind_store.h"

namespace host {

void WriteBehindStore::StartWriter() {
    writer_ = std::thread([this] { RunWriter(); });
}

void WriteBehindStore::StopWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.WakeNow();
    writer_.join();
}

void WriteBehindStore::Flush() {
    std::unique_lock lock(mutex_);
    flushRequested_ = true;
    wake_.WakeNow();
    written_.wait(lock, [this] { return done_ == queued_; });
    lock.unlock();
    HandOverLog();
}

void WriteBehindStore::RunWriter() {
    Log::SetThreadSink(&writerSink_);
    std::vector<Operation> batch;
    batch.reserve(kQueueRoom);  // trades places with the queue
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.Wait(
                lock, [this] { return stopping_ || flushRequested_; }, [this] { return !queue_.empty(); });
            flushRequested_ = false;
            if (queue_.empty()) {
                if (stopping_) break;  // and nothing is left
                continue;
            }
            batch.swap(queue_);
        }
        Apply(batch);
        {
            const std::lock_guard lock(mutex_);
            done_ += batch.size();
        }
        batch.clear();
        written_.notify_all();
    }
    Log::SetThreadSink(nullptr);
}
}  // namespace host
