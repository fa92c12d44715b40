/*
 * Answers reads from a copy of the store held in memory and saves changes later through
 * SqliteStore. A write changes the copy at once and becomes an Operation, which goes straight to
 * queue_, or waits in pending_ until the outermost commit when a transaction is open. The writer,
 * a thread of its own or the caller, moves queue_ into kept_, commits it, and keeps what failed
 * there for the next try. mutex_ guards what both sides share: queue_, the counters, the stop and
 * flush flags and the writer's log lines. When done_ equals queued_, nothing queued is left to
 * write.
 */
#include "host/store/write_behind_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "host/core/deferred_writes.h"
#include "host/store/stored_kind.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

}  // namespace

// Loads everything through store_ before the writer starts, because from then on the writer's side
// uses store_ and kept_ without a lock.
WriteBehindStore::WriteBehindStore(std::unique_ptr<SqliteStore> store, Writer writer)
    : store_(std::move(store)), mode_(writer) {
    store_->ForEachEntry([this](const SqliteStore::Entry& e) {
        values_.insert_or_assign(std::string(e.key), Value{e.type, e.integer, std::string(e.text)});
    });
    values_.reserve(2 * values_.size() + kQueueRoom);  // keys a session adds need no new buckets
    reminders_ = store_->Reminders(nextReminderId_);
    pending_.reserve(kQueueRoom);
    queue_.reserve(kQueueRoom);
    kept_.reserve(kQueueRoom);
    single_.reserve(1);
    // Collects what is logged while the sink is set on a thread; HandOverLog passes it on later.
    // It takes mutex_, so code that runs under this sink must not log while holding that lock.
    writerSink_ = [this](LogEntry entry) {
        const std::lock_guard lock(mutex_);
        writerLog_.push_back(std::move(entry));
        writerLogged_ = true;
    };
    if (mode_ == Writer::OwnThread) {
        writer_ = std::thread([this] { RunWriter(); });
    } else if (BuildWriter == Writer::Caller) {
        // A build without threads: the frame driver drains the queue after each frame.
        DeferredWrites::Add(this, [this] {
            // Tells the driver whether this pass got anything done. A pass that is still inside
            // the retry pause leaves done_ alone and reports false.
            const std::uint64_t before = Written();
            DrainNow();
            return Written() != before;
        });
    }
}

WriteBehindStore::~WriteBehindStore() {
    Close();
}

std::uint64_t WriteBehindStore::Written() {
    const std::lock_guard lock(mutex_);
    return done_;
}

// Can be called again, as the destructor does: only the first call stops the writer, later ones
// just report. The result is false when the writer gave up with operations still unwritten.
bool WriteBehindStore::Close() {
    if (!closed_) {
        // Set before the writer stops, so that Enqueue turns away later writes and the last pass
        // has a queue that no longer grows.
        closed_ = true;
        if (mode_ == Writer::Caller && BuildWriter == Writer::Caller) DeferredWrites::Remove(this);
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        if (mode_ == Writer::OwnThread) {
            wake_.WakeNow();
            writer_.join();  // the writer empties the queue before it stops
        } else {
            // RunWriter sets the sink only on a thread of its own, so a last pass on the caller's
            // thread needs it set here.
            Log::SetThreadSink(&writerSink_);
            RunWriter();
            Log::SetThreadSink(nullptr);
        }
    }
    HandOverLog();
    const std::lock_guard lock(mutex_);
    return done_ == queued_;
}

// Sees uncommitted changes too, since the setters change values_ at once. The pointer leads into
// values_, so use it before the next write.
const WriteBehindStore::Value* WriteBehindStore::Find(std::string_view key) {
    HandOverLog();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int WriteBehindStore::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (v->type != SQLITE_INTEGER) {
        LogWrongKind(key, v->type, "an integer");
        return defaultValue;
    }
    // An integer beyond the int range counts as missing: with a 32-bit int, a stored 3000000000
    // gives defaultValue.
    return StoredInt(key, v->integer).value_or(defaultValue);
}

std::string WriteBehindStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string out;
    return ReadString(key, out) ? out : std::string(defaultValue);
}

// Leaves `out` untouched when it returns false, for a missing key as well as for a value of
// another kind.
bool WriteBehindStore::ReadString(std::string_view key, std::string& out) {
    const Value* v = Find(key);
    if (!v) return false;
    if (v->type != SQLITE_TEXT) {
        LogWrongKind(key, v->type, "text");
        return false;
    }
    out.assign(v->text);
    return true;
}

bool WriteBehindStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

// Must run before values_ changes. Only the first change of a key in a transaction is recorded: if
// a value goes from 5 to 7 to 9, undo_ keeps 5, which is what a rollback has to restore. An empty
// optional means that the key did not exist.
void WriteBehindStore::Remember(std::string_view key) {
    if (depth_ == 0) return;
    for (const auto& [k, old] : undo_) {
        if (k == key) return;
    }
    const auto it = values_.find(key);
    undo_.emplace_back(std::string(key),
                       it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void WriteBehindStore::SetInt(std::string_view key, int value) {
    HandOverLog();
    Remember(key);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // An old text may stay behind in the entry; `type` decides which member counts.
        it->second.type = SQLITE_INTEGER;
        it->second.integer = value;
    } else {
        values_.emplace(std::string(key), Value{SQLITE_INTEGER, value, {}});
    }
    Queue({Operation::Kind::SetInt, std::string(key), value, {}});
}

void WriteBehindStore::SetString(std::string_view key, std::string_view value) {
    HandOverLog();
    Remember(key);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second.type = SQLITE_TEXT;
        it->second.text.assign(value);
    } else {
        values_.emplace(std::string(key), Value{SQLITE_TEXT, 0, std::string(value)});
    }
    Queue({Operation::Kind::SetString, std::string(key), 0, std::string(value)});
}

void WriteBehindStore::DeleteKey(std::string_view key) {
    HandOverLog();
    Remember(key);
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    Queue({Operation::Kind::Delete, std::string(key), 0, {}});
}

// Gives the rows loaded by the constructor. The reminder writes below only queue operations and do
// not change reminders_, so a rollback has nothing to restore for them.
std::vector<ReminderRow> WriteBehindStore::Reminders(long long& nextId) {
    nextId = nextReminderId_;
    return reminders_;
}

void WriteBehindStore::PutReminder(const ReminderRow& row) {
    HandOverLog();
    Queue({Operation::Kind::PutReminder, {}, 0, {}, row});
}

void WriteBehindStore::MarkReminder(long long id, long long timer) {
    HandOverLog();
    Operation mark{Operation::Kind::MarkReminder, {}, 0, {}, {}};
    mark.reminder.id = id;
    mark.reminder.timer = timer;
    Queue(std::move(mark));
}

void WriteBehindStore::EraseReminder(long long id) {
    HandOverLog();
    Operation erase{Operation::Kind::EraseReminder, {}, 0, {}, {}};
    erase.reminder.id = id;
    Queue(std::move(erase));
}

void WriteBehindStore::Queue(Operation operation) {
    if (depth_ > 0) {
        pending_.push_back(std::move(operation));
        return;
    }
    // single_ is reused for each lone write: Enqueue empties it but leaves its room, so the next
    // write needs no new vector.
    single_.push_back(std::move(operation));
    Enqueue(single_);
}

void WriteBehindStore::Enqueue(std::vector<Operation>& operations) {
    if (operations.empty()) return;
    // The setters have already changed values_ by now, so a late write is still readable in
    // memory.
    if (closed_) {
        Log::Error(kModule, "a write after the store was closed is not saved");
        operations.clear();
        return;
    }
    bool wakeWriter = false;
    {
        const std::lock_guard lock(mutex_);
        // One action's operations stay together: the writer commits whole batches only.
        for (Operation& op : operations) queue_.push_back(std::move(op));
        // The moved-from operations still count in size() until the clear below.
        queued_ += operations.size();
        wakeWriter = wake_.WakeForWork();
    }
    operations.clear();
    // A running writer is not woken: that is a system call in the frame, and it looks on its own.
    if (wakeWriter) wake_.WakeNow();
}

void WriteBehindStore::BeginTransaction() {
    HandOverLog();
    // Only the outermost begin starts afresh; an inner one must keep the undo_ and pending_
    // gathered so far.
    if (depth_++ > 0) return;
    failed_ = false;
    pending_.clear();
    undo_.clear();
}

void WriteBehindStore::CommitTransaction() {
    HandOverLog();
    if (depth_ == 0) {
        Log::Error(kModule, "commit without a transaction");
        return;
    }
    // An inner commit only steps out one level; its writes stay in pending_ and depend on the
    // outermost end.
    if (--depth_ > 0) return;
    if (failed_) {
        depth_ = 1;  // so that the rollback below sees the transaction
        RollbackTransaction();
        return;
    }
    undo_.clear();
    Enqueue(pending_);
}

void WriteBehindStore::RollbackTransaction() {
    HandOverLog();
    if (depth_ == 0) return;
    // Spoils the whole transaction. With two levels open, an inner rollback lowers depth_ to 1 and
    // restores nothing yet; the outer commit then finds failed_ set and undoes the changes of both
    // levels.
    failed_ = true;
    if (--depth_ > 0) return;
    // The values go back to what they were before the transaction, newest change undone first.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        if (it->second) {
            values_.insert_or_assign(it->first, *it->second);
        } else {
            values_.erase(it->first);
        }
    }
    undo_.clear();
    pending_.clear();
}

void WriteBehindStore::Checkpoint() {
    HandOverLog();
    // Dropped inside a transaction: a checkpoint runs between commits, and one in pending_ would
    // split the action in two.
    if (depth_ > 0) return;
    Queue({Operation::Kind::Checkpoint, {}, 0, {}});
}

SaveState WriteBehindStore::State() const {
    if (retrying_.load(std::memory_order_relaxed)) return SaveState::Retrying;
    return store_->State();  // fixed once the store is open
}

// Waits until everything queued is written, or until an attempt has failed, so a full disk cannot
// hold the caller for ever. Writes of an open transaction are in pending_, not in queued_, and are
// neither written nor counted.
bool WriteBehindStore::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t attempts = attempts_;
    if (mode_ == Writer::Caller) {
        // WritePending and the log sink both take mutex_, so it must be free here.
        lock.unlock();
        Log::SetThreadSink(&writerSink_);
        WritePending(true);
        Log::SetThreadSink(nullptr);
        lock.lock();
    } else {
        flushRequested_ = true;
        wake_.WakeNow();
        // A successful attempt that took its writes before this call does not end the wait, as
        // done_ is still behind queued_. A failed one does: with attempts_ at 5 on entry, a
        // failure makes it 6 and sets retrying_.
        written_.wait(lock, [&] { return done_ == queued_ || (retrying_ && attempts_ > attempts); });
    }
    const bool all = done_ == queued_;
    lock.unlock();
    HandOverLog();
    return all;
}

void WriteBehindStore::DrainNow() {
    if (mode_ != Writer::Caller || closed_) return;
    Log::SetThreadSink(&writerSink_);
    WritePending(false);
    Log::SetThreadSink(nullptr);
}

// The thread's loop, and also the last pass of Close in caller mode. Each round waits for work if
// it has its own thread, then tries to write; after a stop it goes on until all is written or
// ExitPatience has passed.
void WriteBehindStore::RunWriter() {
    const bool own = mode_ == Writer::OwnThread;
    if (own) Log::SetThreadSink(&writerSink_);
    std::optional<std::chrono::steady_clock::time_point> giveUpAt;
    for (;;) {
        bool stopping = false;
        bool urgent = false;
        if (own) {
            std::unique_lock lock(mutex_);
            if (!kept_.empty()) {
                // Past the first look after the stop, the pause before the next try runs out.
                wake_.WaitUntil(lock, retryAt_, [&] { return flushRequested_ || (stopping_ && !giveUpAt); });
            } else {
                wake_.Wait(
                    lock, [this] { return stopping_ || flushRequested_; },
                    [this] { return !queue_.empty(); });
            }
            urgent = flushRequested_;
            // Taken and cleared under one lock, so a flush asked for during the attempt below
            // starts another round.
            flushRequested_ = false;
            stopping = stopping_;
        } else {
            stopping = true;  // Close: the last pass
        }
        const bool firstStop = stopping && !giveUpAt;
        if (firstStop) giveUpAt = std::chrono::steady_clock::now() + ExitPatience;
        // A flush and the first pass after a stop ignore the retry pause; later passes during the
        // stop respect it.
        const bool clear = WritePending(urgent || firstStop);
        if (stopping && clear) break;
        if (stopping && std::chrono::steady_clock::now() >= *giveUpAt) {
            std::uint64_t lost = 0;
            {
                const std::lock_guard lock(mutex_);
                lost = queued_ - done_;
            }
            // The writer's log sink takes the lock.
            Log::Error(kModule, "giving up " + std::to_string(lost) +
                                    " writes that could not be saved: " + lastFailure_.message);
            break;
        }
        // Without a thread there is no wait at the top of the loop, so the pause happens here, cut
        // short at the deadline.
        if (!own && !clear) std::this_thread::sleep_until(std::min(retryAt_, *giveUpAt));
    }
    if (own) Log::SetThreadSink(nullptr);
}

// Returns true when nothing is left in kept_. `now` skips the pause after a failure; without it,
// new writes still join kept_ but wait with the rest.
bool WriteBehindStore::WritePending(bool now) {
    {
        const std::lock_guard lock(mutex_);
        if (kept_.empty()) {
            kept_.swap(queue_);
        } else {
            // Behind the writes of the failed commit, in order.
            for (Operation& op : queue_) kept_.push_back(std::move(op));
            queue_.clear();
        }
    }
    if (kept_.empty()) return true;
    if (!now && lastFailure_ && std::chrono::steady_clock::now() < retryAt_) return false;
    Attempt();
    written_.notify_all();
    return kept_.empty();
}

void WriteBehindStore::Attempt() {
    // Everything taken together goes in one commit (whole actions only), checkpoints between commits.
    RemakeWhenGone();
    std::size_t committed = 0;
    StoreFailure failure;
    // For two sets, a checkpoint and a set, this commits the first two together, runs the
    // checkpoint, then commits the last. If that last commit fails, committed is 3 and only the
    // final set stays for the next try.
    while (committed < kept_.size() && !failure) {
        if (kept_[committed].kind == Operation::Kind::Checkpoint) {
            store_->Checkpoint();
            ++committed;
            continue;
        }
        std::size_t end = committed;
        while (end < kept_.size() && kept_[end].kind != Operation::Kind::Checkpoint) ++end;
        failure = store_->WriteTogether([&] {
            for (std::size_t i = committed; i < end; ++i) Apply(kept_[i]);
        });
        if (failure) break;
        committed = end;
    }
    // Comes before NoteOutcome, which reports kept_.size() as the number of writes still waiting.
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(committed));
    NoteOutcome(failure, committed);
}

void WriteBehindStore::Apply(const Operation& op) {
    switch (op.kind) {
        case Operation::Kind::SetInt:
            store_->SetInt(op.key, op.integer);
            break;
        case Operation::Kind::SetString:
            store_->SetString(op.key, op.text);
            break;
        case Operation::Kind::Delete:
            store_->DeleteKey(op.key);
            break;
        case Operation::Kind::PutReminder:
            store_->PutReminder(op.reminder);
            break;
        case Operation::Kind::MarkReminder:
            store_->MarkReminder(op.reminder.id, op.reminder.timer);
            break;
        case Operation::Kind::EraseReminder:
            store_->EraseReminder(op.reminder.id);
            break;
        // Attempt runs checkpoints itself and never passes one here.
        case Operation::Kind::Checkpoint:
            break;
    }
}

// Runs before the commits of an attempt, so that the waiting writes go into the new file on top of
// the copied entries. On any failure store_ stays the old one.
void WriteBehindStore::RemakeWhenGone() {
    if (!store_->HasMoved()) return;
    // A copy, because FilePath returns a reference into the store that is replaced below, and the
    // last message still needs the path.
    const std::filesystem::path file = store_->FilePath();
    Log::Error(kModule,
               "the save file " + file.string() +
                   " is gone (its folder deleted?); making it again with every value the game holds");
    auto fresh = SqliteStore::Open(file.parent_path());
    if (!fresh->IsPersistent()) return;  // tried again at the next commit
    // The old file is still open: everything committed so far reads from it.
    const StoreFailure failure = fresh->WriteTogether(
        [&] { store_->ForEachEntry([&](const SqliteStore::Entry& e) { fresh->CopyEntry(e); }); });
    if (failure) {
        Log::Error(kModule, "cannot write the values into the new save file: " + failure.message);
        return;
    }
    store_ = std::move(fresh);
    Log::Info(kModule, "the save file " + file.string() + " holds every value again");
}

void WriteBehindStore::NoteOutcome(const StoreFailure& failure, std::size_t committed) {
    const bool wasFailing = static_cast<bool>(lastFailure_);
    if (failure) {
        // A failure is logged when it starts or changes kind: Busy followed by Busy is logged
        // once, Busy followed by Full twice.
        const bool sameKind = wasFailing && lastFailure_.GetKind() == failure.GetKind();
        // The pause starts at FirstRetry and doubles with each further failure, up to
        // LongestRetry. A success clears lastFailure_, so the next trouble starts at FirstRetry
        // again.
        retryPause_ = wasFailing ? std::min(2 * retryPause_, std::chrono::milliseconds(LongestRetry))
                                 : std::chrono::milliseconds(FirstRetry);
        retryAt_ = std::chrono::steady_clock::now() + retryPause_;
        if (!sameKind) {
            const char* reason = failure.GetKind() == StoreFailure::Kind::Full ? "the disk is full"
                                 : failure.GetKind() == StoreFailure::Kind::Busy
                                     ? "another program holds the save file"
                                     : "the save file cannot be written";
            Log::Error(kModule, std::string("cannot save: ") + reason + " (" + failure.message + "); " +
                                    std::to_string(kept_.size()) +
                                    " writes wait and are tried again until they go in");
        }
    } else if (wasFailing) {
        Log::Info(kModule, "saving again: the writes that waited are in the file");
    }
    lastFailure_ = failure;
    // Locked only after the logging above, whose sink takes the same lock. The counters and
    // retrying_ change together, so the test in Flush never sees half an outcome.
    const std::lock_guard lock(mutex_);
    // Counts even after a failure, for the groups that were committed before it.
    done_ += committed;
    ++attempts_;
    retrying_ = static_cast<bool>(failure);
}

void WriteBehindStore::HandOverLog() {
    // Nearly every call on the store comes through here, so the usual case costs one atomic load
    // and no lock.
    if (!writerLogged_.load(std::memory_order_acquire)) return;
    std::vector<LogEntry> entries;
    {
        const std::lock_guard lock(mutex_);
        entries.swap(writerLog_);
        writerLogged_ = false;
    }
    // Logged after the lock is released, so the writer is not held up meanwhile.
    for (const LogEntry& e : entries) Log::Add(e);
}

}  // namespace host
