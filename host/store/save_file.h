// The save file, the one owner of the store's connection and its writer: every value is held in memory, and
// writes go, in order, to a writer thread that commits them to the SQLite store. A frame never waits for the
// disk, nor for a wake-up call: the writer looks for queued writes once every WritePeriod. Reads see every
// write at once.
//
// One action's writes (a transaction) reach the file in one commit, all or none, as with SqliteStore;
// writes queued together may share a commit. Checkpoints run on the writer too, between commits.
// Flush and the destructor wake the writer at once and wait until everything queued has been
// committed. A crash loses at most the writes still queued (those of the last period and the commit
// under way), each value old or new. While the game is away (its window minimised) the writer rests: it
// stops looking once a period and is woken by each write instead.
//
// A commit that fails (the file held by another program past the wait, a full disk, an I/O error) is
// kept and tried again, with a growing pause, until it goes in; the writes queued after it wait behind
// it and go in with it, so the file never holds a write without those made before it. Meanwhile
// State() is Retrying, and the failure is logged once, and its end once.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/background_writer.h"
#include "host/core/string_hash.h"
#include "host/store/key_value_store.h"
#include "host/store/sqlite_store.h"

namespace host {

class SaveFile final : public KeyValueStore, public ReminderTable {
  public:
    static constexpr std::chrono::milliseconds WritePeriod{10};
    // The pause before a failed commit is tried again: doubled after each failure, up to the longest.
    static constexpr std::chrono::milliseconds FirstRetry{50};
    static constexpr std::chrono::milliseconds LongestRetry{1000};
    // How long the last writes are tried at exit before they are given up.
    static constexpr std::chrono::milliseconds ExitPatience{2000};

    // Own thread: the writer runs on a thread of its own. Caller: no thread; DrainNow after each frame
    // (the page's frame driver, through DeferredWrites) does the writer's work.
    using Writer = BackgroundWriter::Mode;
    static constexpr Writer BuildWriter = BackgroundWriter::BuildMode;

    // Reads the whole store into memory, then starts the writer.
    explicit SaveFile(std::unique_ptr<SqliteStore> store, Writer writer = BuildWriter);
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    bool ReadString(std::string_view key, std::string& out) override;
    void DeleteKey(std::string_view key) override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    void Checkpoint() override;
    SaveState State() const override;

    // The reminders go through the same queue, and into an open transaction, as the values.
    std::vector<ReminderRow> Reminders(long long& nextId) override;
    void PutReminder(const ReminderRow& row) override;
    void MarkReminder(long long id, long long timer) override;
    void EraseReminder(long long id) override;

    // Waits until every write queued so far is in the file, or until the writer has tried once more and
    // failed. True when everything is in.
    bool Flush();
    // Stops the writer once everything queued is in, or, failing, after trying for ExitPatience. True
    // when nothing was lost. The destructor closes a store not yet closed; no write may follow.
    bool Close();
    // Caller mode: commits what is queued now (a failed commit is tried again at a later call, once its
    // pause is over). Does nothing with a writer thread.
    void DrainNow();

    // Resting, the writer no longer wakes once a period; a write then wakes it (a system call, fine
    // while no frame runs). Writes already queued are written at once.
    void SetResting(bool resting) { writer_.SetResting(resting); }
    // How many times the writer has looked for writes (for tests).
    std::uint64_t Looks() const { return writer_.Looks(); }

  private:
    // Room for the writes of a busy period, so that queueing one allocates nothing (beyond a long text).
    static constexpr std::size_t kQueueRoom = 64;

    struct Value {
        int type = 0;  // SQLite kind
        long long integer = 0;
        std::string text;
    };
    struct Operation {
        enum class Kind {
            SetInt,
            SetString,
            Delete,
            Checkpoint,
            PutReminder,
            MarkReminder,
            EraseReminder
        } kind;
        std::string key;
        int integer = 0;
        std::string text;
        ReminderRow reminder{};
    };

    const Value* Find(std::string_view key);
    void Remember(std::string_view key);  // the value before the transaction's first write to it
    void Queue(Operation operation);
    void Enqueue(std::vector<Operation>& operations);
    // The writer's pass: takes what is queued behind the writes kept from a failed commit, and commits
    // them all, checkpoints between commits; those committed leave `kept_`.
    BackgroundWriter::Outcome WritePending();
    void Apply(const Operation& op);
    // A save file gone from its path (its folder deleted) is made again with every value committed.
    void RemakeWhenGone();
    void NoteOutcome(const StoreFailure& failure);

    std::unique_ptr<SqliteStore> store_;  // the writer's alone once it runs
    // Hashed: a frame that stores a level's completion looks a few keys up, each in one bucket.
    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;

    // The reminders as the file held them when opened.
    std::vector<ReminderRow> reminders_;
    long long nextReminderId_ = 1;

    // The open transaction (main thread).
    int depth_ = 0;
    bool failed_ = false;
    std::vector<Operation> pending_;
    std::vector<std::pair<std::string, std::optional<Value>>> undo_;
    std::vector<Operation> single_;  // a lone write on its way to the queue

    // Under the writer's lock: the writes queued since the writer last took them.
    std::vector<Operation> queue_;
    // The writer's own: the writes taken from the queue and not yet in the file, oldest first.
    std::vector<Operation> kept_;
    StoreFailure lastFailure_;

    bool closed_ = false;
    BackgroundWriter writer_;  // last: it stops before what its pass uses goes
};

}  // namespace host
