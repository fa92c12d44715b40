#include "host/store/write_behind_store.h"

#include <sqlite3.h>

#include "host/store/stored_kind.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

}  // namespace

WriteBehindStore::WriteBehindStore(std::unique_ptr<SqliteStore> store) : store_(std::move(store)) {
    store_->ForEachEntry([this](const SqliteStore::Entry& e) {
        values_.insert_or_assign(std::string(e.key), Value{e.type, e.integer, std::string(e.text)});
    });
    values_.reserve(2 * values_.size() + kQueueRoom);  // keys a session adds need no new buckets
    pending_.reserve(kQueueRoom);
    queue_.reserve(kQueueRoom);
    single_.reserve(1);
    writerSink_ = [this](LogEntry entry) {
        const std::lock_guard lock(mutex_);
        writerLog_.push_back(std::move(entry));
        writerLogged_ = true;
    };
    StartWriter();
}

WriteBehindStore::~WriteBehindStore() {
    StopWriter();  // the writer empties the queue before it stops
    HandOverLog();
}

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
    return StoredInt(key, v->integer).value_or(defaultValue);
}

std::string WriteBehindStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string out;
    return ReadString(key, out) ? out : std::string(defaultValue);
}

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

void WriteBehindStore::Queue(Operation operation) {
    if (depth_ > 0) {
        pending_.push_back(std::move(operation));
        return;
    }
    single_.push_back(std::move(operation));
    Enqueue(single_);
}

void WriteBehindStore::Enqueue(std::vector<Operation>& operations) {
    if (operations.empty()) return;
    bool wakeWriter = false;
    {
        const std::lock_guard lock(mutex_);
        // One action's operations stay together: the writer commits whole batches only.
        for (Operation& op : operations) queue_.push_back(std::move(op));
        queued_ += operations.size();
        wakeWriter = wake_.WakeForWork();
    }
    operations.clear();
    // A running writer is not woken: that is a system call in the frame, and it looks on its own.
    if (wakeWriter) wake_.WakeNow();
}

void WriteBehindStore::BeginTransaction() {
    HandOverLog();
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
    if (depth_ > 0) return;
    Queue({Operation::Kind::Checkpoint, {}, 0, {}});
}

void WriteBehindStore::Apply(std::vector<Operation>& batch) {
    // Everything queued together goes in one commit (whole actions only), checkpoints between commits.
    bool open = false;
    for (const Operation& op : batch) {
        if (op.kind == Operation::Kind::Checkpoint) {
            if (open) store_->CommitTransaction();
            open = false;
            store_->Checkpoint();
            continue;
        }
        if (!open) store_->BeginTransaction();
        open = true;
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
            case Operation::Kind::Checkpoint:
                break;
        }
    }
    if (open) store_->CommitTransaction();
}

void WriteBehindStore::HandOverLog() {
    if (!writerLogged_.load(std::memory_order_acquire)) return;
    std::vector<LogEntry> entries;
    {
        const std::lock_guard lock(mutex_);
        entries.swap(writerLog_);
        writerLogged_ = false;
    }
    for (const LogEntry& e : entries) Log::Add(e);
}

}  // namespace host
