/*
 * Answers reads from a map in memory and sends writes to a SQLite store through a background
 * writer. The constructor fills the map from the store; after that a value's setter changes the
 * map at once and queues an operation for the file. Operations wait in pending_ during a
 * transaction and move to queue_ when it commits, or go there directly outside one. The writer's
 * callback, WritePending, takes them into kept_, commits them, and keeps what failed for the next
 * try. The map, undo_ and depth_ belong to the calling side; once the writer runs, queue_ is
 * touched just inside its Queue and Take callbacks.
 */
#include "host/store/save_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "host/core/folder_remade.h"
#include "host/core/log.h"
#include "host/store/stored_kind.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

}  // namespace

SaveFile::SaveFile(std::unique_ptr<SqliteStore> store, Writer writer)
    : store_(std::move(store)),
      writer_({.period = WritePeriod, .firstRetry = FirstRetry, .longestRetry = LongestRetry}, writer) {
    store_->ForEachEntry([this](const SqliteStore::Entry& e) {
        values_.insert_or_assign(std::string(e.key), Value{e.type, e.integer, std::string(e.text)});
    });
    values_.reserve(2 * values_.size() + kQueueRoom);  // keys a session adds need no new buckets
    reminders_ = store_->Reminders(nextReminderId_);
    pending_.reserve(kQueueRoom);
    queue_.reserve(kQueueRoom);
    kept_.reserve(kQueueRoom);
    single_.reserve(1);
    // Last, because the callback uses store_, queue_ and kept_, which must be ready before it can
    // run.
    writer_.Start([this] { return WritePending(); });
}

SaveFile::~SaveFile() {
    Close();
}

// Stops the writer once; a later call, such as the destructor's, just repeats the answer. closed_
// is set first, so Enqueue refuses writes from here on. False means some writes never reached the
// file.
bool SaveFile::Close() {
    if (!closed_) {
        closed_ = true;
        if (!writer_.Stop(ExitPatience)) {
            // The writer has ended: its state is ours now.
            Log::Error(kModule, "giving up " + std::to_string(writer_.Unwritten()) +
                                    " writes that could not be saved: " + lastFailure_.message);
        }
    }
    writer_.HandOverLog();
    return writer_.Unwritten() == 0;
}

// Callers use the pointer at once, since a later write may change or erase the entry behind it.
const SaveFile::Value* SaveFile::Find(std::string_view key) {
    writer_.HandOverLog();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SaveFile::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (v->type != SQLITE_INTEGER) {
        LogWrongKind(key, v->type, "an integer");
        return defaultValue;
    }
    // StoredInt may give no value for the stored number; the default is returned then, as for an
    // absent key.
    return StoredInt(key, v->integer).value_or(defaultValue);
}

std::string SaveFile::GetString(std::string_view key, std::string_view defaultValue) {
    std::string out;
    // A stored empty string is returned as it is; the default is for keys that are absent or do
    // not hold text.
    return ReadString(key, out) ? out : std::string(defaultValue);
}

bool SaveFile::ReadString(std::string_view key, std::string& out) {
    const Value* v = Find(key);
    if (!v) return false;
    if (v->type != SQLITE_TEXT) {
        LogWrongKind(key, v->type, "text");
        return false;
    }
    out.assign(v->text);
    return true;
}

bool SaveFile::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

// Must run before the map changes. It keeps the value a key had when the transaction first touched
// it, or nullopt for a key that was absent, which a rollback then erases. With a = 1, setting a to
// 2 and then 3 records just the 1.
void SaveFile::Remember(std::string_view key) {
    if (depth_ == 0) return;
    for (const auto& [k, old] : undo_) {
        if (k == key) return;
    }
    const auto it = values_.find(key);
    undo_.emplace_back(std::string(key),
                       it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void SaveFile::SetInt(std::string_view key, int value) {
    writer_.HandOverLog();
    Remember(key);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // The old text stays in the entry and is not read, because readers check the type first.
        it->second.type = SQLITE_INTEGER;
        it->second.integer = value;
    } else {
        values_.emplace(std::string(key), Value{SQLITE_INTEGER, value, {}});
    }
    Queue({Operation::Kind::SetInt, std::string(key), value, {}});
}

void SaveFile::SetString(std::string_view key, std::string_view value) {
    writer_.HandOverLog();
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

void SaveFile::DeleteKey(std::string_view key) {
    writer_.HandOverLog();
    Remember(key);
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Queued even when the map had no such key.
    Queue({Operation::Kind::Delete, std::string(key), 0, {}});
}

// Gives the rows as loaded by the constructor; the reminder writes below go to the queue and do
// not change this list.
std::vector<ReminderRow> SaveFile::Reminders(long long& nextId) {
    nextId = nextReminderId_;
    return reminders_;
}

void SaveFile::PutReminder(const ReminderRow& row) {
    writer_.HandOverLog();
    Queue({Operation::Kind::PutReminder, {}, 0, {}, row});
}

void SaveFile::MarkReminder(long long id, long long timer) {
    writer_.HandOverLog();
    // Just the identifier and the timer are filled in, the two fields Apply reads for this kind.
    Operation mark{Operation::Kind::MarkReminder, {}, 0, {}, {}};
    mark.reminder.id = id;
    mark.reminder.timer = timer;
    Queue(std::move(mark));
}

void SaveFile::EraseReminder(long long id) {
    writer_.HandOverLog();
    Operation erase{Operation::Kind::EraseReminder, {}, 0, {}, {}};
    erase.reminder.id = id;
    Queue(std::move(erase));
}

void SaveFile::Queue(Operation operation) {
    if (depth_ > 0) {
        pending_.push_back(std::move(operation));
        return;
    }
    // single_ is empty again after each Enqueue but keeps its storage, so a lone write needs no
    // new vector.
    single_.push_back(std::move(operation));
    Enqueue(single_);
}

// Moves the operations out and leaves the vector empty, with its capacity, for the caller to fill
// again.
void SaveFile::Enqueue(std::vector<Operation>& operations) {
    if (operations.empty()) return;
    if (closed_) {
        // The map has already taken the new value, so reads still return it in this run.
        Log::Error(kModule, "a write after the store was closed is not saved");
        operations.clear();
        return;
    }
    // One action's operations stay together: the writer commits whole batches only.
    writer_.Queue(operations.size(), [&] {
        for (Operation& op : operations) queue_.push_back(std::move(op));
    });
    operations.clear();
}

void SaveFile::BeginTransaction() {
    writer_.HandOverLog();
    // An inner Begin just counts; clearing the lists there would lose the outer transaction's
    // writes and undo records.
    if (depth_++ > 0) return;
    failed_ = false;
    pending_.clear();
    undo_.clear();
}

// Only the outermost commit queues anything. If an inner level rolled back, failed_ turns that
// commit into a rollback: Begin, Begin, Rollback, Commit takes depth_ through 1, 2, 1, 0 and ends
// with the old values restored.
void SaveFile::CommitTransaction() {
    writer_.HandOverLog();
    if (depth_ == 0) {
        Log::Error(kModule, "commit without a transaction");
        return;
    }
    if (--depth_ > 0) return;
    if (failed_) {
        depth_ = 1;  // so that the rollback below sees the transaction
        RollbackTransaction();
        return;
    }
    undo_.clear();
    Enqueue(pending_);
}

// An inner rollback just marks the transaction as failed, so its values stay readable until the
// outermost level ends. The pending operations were never given to the writer, so dropping them is
// enough for the file.
void SaveFile::RollbackTransaction() {
    writer_.HandOverLog();
    if (depth_ == 0) return;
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

void SaveFile::Checkpoint() {
    writer_.HandOverLog();
    if (depth_ > 0) return;
    // Goes through the queue like a write, so it runs after the writes queued before it.
    Queue({Operation::Kind::Checkpoint, {}, 0, {}});
}

SaveState SaveFile::State() const {
    if (writer_.Failing()) return SaveState::Retrying;
    return store_->State();  // fixed once the store is open
}

bool SaveFile::Flush() {
    const bool all = writer_.Flush();
    writer_.HandOverLog();
    return all;
}

void SaveFile::DrainNow() {
    writer_.DrainNow();
}

// Commits runs of writes, split at checkpoints. For set, set, checkpoint, set it commits two,
// checkpoints, then commits the last; if that last commit fails, the first three are erased, one
// stays in kept_, and the outcome is written = 3 with failed set.
BackgroundWriter::Outcome SaveFile::WritePending() {
    writer_.Take([this] {
        if (kept_.empty()) {
            // Swapping moves no operations and hands kept_'s reserved storage back to queue_.
            kept_.swap(queue_);
        } else {
            // Behind the writes of the failed commit, in order.
            for (Operation& op : queue_) kept_.push_back(std::move(op));
            queue_.clear();
        }
    });
    if (kept_.empty()) return {};
    // Everything taken together goes in one commit (whole actions only), checkpoints between commits.
    RemakeWhenGone();
    std::size_t committed = 0;
    StoreFailure failure;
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
    // What is left stays at the front in its order, so the next try writes it before anything
    // newer.
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(committed));
    // Comes after the erase, because its message counts kept_ as the writes still waiting.
    NoteOutcome(failure);
    return {.written = committed, .failed = static_cast<bool>(failure)};
}

void SaveFile::Apply(const Operation& op) {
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
        // Not reached from WritePending, which runs checkpoints itself, outside the commit.
        case Operation::Kind::Checkpoint:
            break;
    }
}

// Builds a complete new file before switching to it; on a return before the switch the old store
// stays in use. Runs ahead of the commit, so that the waiting writes go into the new file.
void SaveFile::RemakeWhenGone() {
    if (!store_->HasMoved()) return;
    // A copy, because the path is still needed after store_ has been replaced.
    const std::filesystem::path file = store_->FilePath();
    Log::Error(kModule,
               "the save file " + file.string() +
                   " is gone (its folder deleted?); making it again with every value the game holds");
    auto fresh = SqliteStore::Open(file.parent_path());
    if (!fresh->IsPersistent()) return;  // tried again at the next commit
    // The old file is still open: everything committed so far reads from it.
    const StoreFailure failure = fresh->WriteTogether([&] {
        // Copied from the old store and not from values_, which belongs to the calling side and
        // may already hold changes that are not committed.
        store_->ForEachEntry([&](const SqliteStore::Entry& e) { fresh->CopyEntry(e); });
        long long nextId = 0;
        for (const ReminderRow& row : store_->Reminders(nextId)) fresh->PutReminder(row);
    });
    if (failure) {
        Log::Error(kModule, "cannot write the values into the new save file: " + failure.message);
        return;
    }
    store_ = std::move(fresh);
    Log::Info(kModule, "the save file " + file.string() + " holds every value again");
    FolderRemade::Announce(file.parent_path());
}

// Logs changes of state, not each try: disk full twice and then a success gives one error and one
// "saving again", while full followed by busy logs both reasons.
void SaveFile::NoteOutcome(const StoreFailure& failure) {
    const bool wasFailing = static_cast<bool>(lastFailure_);
    if (failure && !(wasFailing && lastFailure_.GetKind() == failure.GetKind())) {
        const char* reason = failure.GetKind() == StoreFailure::Kind::Full ? "the disk is full"
                             : failure.GetKind() == StoreFailure::Kind::Busy
                                 ? "another program holds the save file"
                                 : "the save file cannot be written";
        Log::Error(kModule, std::string("cannot save: ") + reason + " (" + failure.message + "); " +
                                std::to_string(kept_.size()) +
                                " writes wait and are tried again until they go in");
    } else if (!failure && wasFailing) {
        Log::Info(kModule, "saving again: the writes that waited are in the file");
    }
    // Stored after every try, so Close reports the latest failure.
    lastFailure_ = failure;
}

}  // namespace host
