// The key-value store in one SQLite file, save.db, in the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/store/key_value_store.h"
#include "host/store/reminder_table.h"
#include "host/store/sqlite_connection.h"

namespace host {

// Why a write did not reach the file, as SQLite reported it.
struct StoreFailure {
    enum class Kind { None, Busy, Full, Other };
    int code = 0;  // SQLite's extended result code; 0 when nothing failed
    std::string message;

    explicit operator bool() const { return code != 0; }
    // Busy: another connection held the file past the wait. Full: no room left on the disk.
    Kind GetKind() const;
};

class SqliteStore final : public KeyValueStore, public ReminderTable {
  public:
    static constexpr const char* kFileName = "save.db";

    // Never fails: a damaged file is moved aside and replaced by a fresh one; a file that cannot be
    // opened at all leaves the store in memory for this run. Both are logged.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& dataDir);
    // A store that lasts as long as the object (tests, runs without a data folder).
    static std::unique_ptr<SqliteStore> OpenInMemory();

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
    SaveState State() const override { return fallback_ ? SaveState::NotKept : SaveState::Saved; }

    std::vector<ReminderRow> Reminders(long long& nextId) override;
    void PutReminder(const ReminderRow& row) override;
    void MarkReminder(long long id, long long timer) override;
    void EraseReminder(long long id) override;

    // Runs `writes` (writes made on this store) in one transaction, all of them or none. The first
    // failure is returned rather than logged, for a caller that keeps the writes and tries again.
    template <typename Writes>
    StoreFailure WriteTogether(Writes&& writes) {
        StoreFailure failure;
        BeginCaptured(failure);
        // Without the transaction each write would commit on its own.
        if (!failure) writes();
        EndCaptured(failure);
        return failure;
    }

    // Every entry, for a cache of the whole store. `type` is the SQLite kind (SQLITE_INTEGER, ...).
    struct Entry {
        std::string_view key;
        int type;
        long long integer;      // when an integer
        std::string_view text;  // when text
    };
    void ForEachEntry(const std::function<void(const Entry&)>& visit);
    // Stores an entry read from another store as it is, of whatever kind.
    void CopyEntry(const Entry& entry);

    // True once the file this store opened is no longer at its path (deleted, or its folder).
    bool HasMoved() const;

    // False when values live in memory only and are lost at exit.
    bool IsPersistent() const { return !file_.empty(); }
    // The database file; empty when in memory.
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    SqliteStore(SqliteConnection connection, std::filesystem::path file);
    bool Run(const char* sql, std::string_view what);
    void BeginCaptured(StoreFailure& failure);
    void EndCaptured(StoreFailure& failure);
    // Logs the failure, or keeps the first one for WriteTogether.
    void Fail(int code, std::string_view what);

    SqliteConnection connection_;
    std::filesystem::path file_;
    int transactionDepth_ = 0;
    bool transactionOpen_ = false;     // the outermost BEGIN succeeded
    bool transactionFailed_ = false;   // an inner rollback: the outermost end rolls back too
    bool fallback_ = false;            // in memory because the file could not be used
    StoreFailure* capture_ = nullptr;  // set during WriteTogether
};

}  // namespace host
