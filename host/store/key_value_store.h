// The persistent key-value store as the game sees it: integers and strings by key.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Whether the values reach the file: saved as they change, not saved for now (the writes wait and are
// tried again), or never for this run (no save file could be opened or made).
enum class SaveState { Saved, Retrying, NotKept };

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // What host::Prefs::Get says when no store is installed.
    static constexpr const char* kNotInstalled =
        "host::Prefs::Get(): no key-value store installed. Call host::Prefs::Set() at start-up "
        "(in tests: with a SqliteStore opened on a temporary folder).\n";

    // Absent keys and keys holding the other kind of value read as the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    // Outside a transaction each write is committed on its own (SqliteStore: durably before it returns;
    // SaveFile: queued at once, in the file a moment later).
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Reads a string entry into `out`, reusing its storage (for reads made every frame). False, with
    // `out` unchanged, when the key is absent or holds an integer.
    virtual bool ReadString(std::string_view key, std::string& out) {
        if (!HasKey(key)) return false;
        out = GetString(key);
        return true;
    }
    virtual void DeleteKey(std::string_view key) = 0;
    // The writes between BeginTransaction and the matching CommitTransaction reach the file in one
    // durable commit: after a crash all of them are there or none. Transactions nest and only the
    // outermost one commits; a RollbackTransaction at any depth drops the writes of the whole
    // outermost transaction. Reads inside a transaction see its writes. Use StoreTransaction.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    // Folds pending journal pages into the main file; called at quiet moments (reset, pause, exit).
    // Does nothing inside a transaction.
    virtual void Checkpoint() = 0;
    // Read every frame by the notice that says so on screen: cheap.
    virtual SaveState State() const { return SaveState::Saved; }
};

}  // namespace host
