// The store's writer in a build without threads: the frame driver commits the queued writes on the
// main thread after each frame (DeferredWrites), in the order they were made.
#include "host/core/deferred_writes.h"
#include "host/store/write_behind_store.h"

namespace host {

void WriteBehindStore::StartWriter() {
    DeferredWrites::Add(this, [this] { return WriteQueued(); });
}

void WriteBehindStore::StopWriter() {
    DeferredWrites::Remove(this);
    WriteQueued();
}

void WriteBehindStore::Flush() {
    WriteQueued();
    HandOverLog();
}

bool WriteBehindStore::WriteQueued() {
    if (queue_.empty()) return false;
    std::vector<Operation> batch;
    batch.swap(queue_);
    Apply(batch);
    done_ += batch.size();
    // The emptied batch keeps its room for the next period's writes.
    batch.clear();
    queue_.swap(batch);
    return true;
}

}  // namespace host
