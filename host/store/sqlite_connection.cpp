#include "host/store/sqlite_connection.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <string_view>

#include "host/core/log.h"
#include "host/store/allocating_vfs.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

// Another process holding the file briefly (a tool seeding it) should not fail a write.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSetup =
    "PRAGMA synchronous=FULL;"
    // Checkpoints run only when the game asks, so none stalls a frame in the middle of an attempt.
    "PRAGMA wal_autocheckpoint=0;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, due TEXT NOT NULL, "
    "title TEXT NOT NULL, subtitle TEXT NOT NULL, body TEXT NOT NULL, timer INTEGER NOT NULL DEFAULT 0, "
    "UNIQUE (due, title, subtitle, body));";

OpenResult Failure(int code, sqlite3* db, std::string_view stage) {
    const int primary = code & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    std::string reason(stage);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable, {}, std::move(reason), code};
}

// Ready when the file passes; otherwise the first problems found. The full check, not the quick one:
// the file is small, and only the full one compares the key index with the rows, which is where a
// truncated file or a flipped byte in a data page shows (a key lost, a second row for one key).
OpenResult IntegrityCheck(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(3)", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (rc != SQLITE_OK) return Failure(rc, db, "reading the file");
    std::string problems;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string_view row = text ? text : "";
        if (row == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += row;
    }
    if (rc != SQLITE_DONE) return Failure(rc, db, "integrity check");
    if (!problems.empty()) return {OpenOutcome::Damaged, {}, "integrity check: " + problems};
    return {OpenOutcome::Ready, {}, {}};
}

bool HasPrefsTable(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &raw,
                       nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    return raw && sqlite3_step(raw) == SQLITE_ROW;
}

// WAL keeps each commit to one appended, synced frame; a folder without shared-memory support keeps the
// rollback journal, which is just as durable with synchronous=FULL.
OpenResult UseWriteAheadLog(sqlite3* db, const std::string& filename) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (rc != SQLITE_OK || (rc = sqlite3_step(raw)) != SQLITE_ROW) return Failure(rc, db, "journal mode");
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (std::string_view(mode ? mode : "") != "wal" && filename != kInMemory) {
        Log::Warning(kModule,
                     filename + " keeps its " + (mode ? mode : "") + " journal (no write-ahead log here)");
    }
    return {OpenOutcome::Ready, {}, {}};
}

// Decided before SQLite sees the file: opening a non-database beside a -wal or -shm makes SQLite reset
// those, and their bytes are to be kept with the damaged file.
bool HasForeignHeader(const std::string& filename) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    std::ifstream file(filename, std::ios::binary);
    if (!file) return false;  // absent (a fresh store), or unreadable, which the open reports
    char header[sizeof kMagic] = {};
    file.read(header, sizeof header);
    const auto read = file.gcount();
    return read != 0 && (read != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0);
}

// A save gets a random identity in its header's user version, once: a write-ahead log of another save
// then tells itself apart by the first page it carries (CheckWriteAheadLog). A failure is harmless.
void StampIdentity(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (!raw || sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_int64(raw, 0) != 0) return;
    statement.reset();
    unsigned int identity = 0;
    while ((identity & 0x7fffffffu) == 0) sqlite3_randomness(sizeof identity, &identity);
    const std::string sql = "PRAGMA user_version = " + std::to_string(identity & 0x7fffffffu);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const char* sql, std::unique_ptr<sqlite3_stmt, SqliteCloser>& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

OpenResult PrepareStatements(sqlite3* db, SqliteConnection& connection) {
    const struct {
        const char* sql;
        std::unique_ptr<sqlite3_stmt, SqliteCloser>& out;
    } statements[] = {
        {"SELECT value FROM prefs WHERE key = ?1", connection.select},
        {"INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value",
         connection.upsert},
        {"DELETE FROM prefs WHERE key = ?1", connection.erase},
    };
    for (const auto& statement : statements) {
        if (const int prepared = Prepare(db, statement.sql, statement.out); prepared != SQLITE_OK) {
            OpenResult failure = Failure(prepared, db, "preparing the prefs statements");
            // The file holds a prefs table of another shape: unusable as a save file, but worth keeping.
            if ((prepared & 0xff) == SQLITE_ERROR) failure.outcome = OpenOutcome::Damaged;
            return failure;
        }
    }
    return {OpenOutcome::Ready, {}, {}};
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteCloser::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

OpenResult OpenSqliteConnection(const std::string& filename, FileSharing sharing) {
    if (filename != kInMemory && HasForeignHeader(filename)) {
        return {OpenOutcome::Damaged, {}, "not an SQLite database"};
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(filename.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   filename == kInMemory ? nullptr : AllocatingVfsName());
    SqliteConnection connection;
    connection.db.reset(raw);  // closed on every failure path, as sqlite3_open_v2 asks
    if (rc != SQLITE_OK) return Failure(rc, raw, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing after a failed check must not fold the log into a damaged file: it is kept as found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Before the first read: only then does SQLite keep the log's index out of shared memory.
    if (sharing == FileSharing::Exclusive)
        sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);

    // Everything that can find the file unusable runs before the first write (the journal mode switch
    // rewrites header bytes), so that a damaged file is moved aside exactly as it was found.
    if (OpenResult check = IntegrityCheck(raw); check.outcome != OpenOutcome::Ready) return check;
    const bool existing = HasPrefsTable(raw);
    if (existing) {
        if (OpenResult prepared = PrepareStatements(raw, connection);
            prepared.outcome != OpenOutcome::Ready) {
            return prepared;
        }
    }
    if (OpenResult wal = UseWriteAheadLog(raw, filename); wal.outcome != OpenOutcome::Ready) return wal;
    if (const int setup = sqlite3_exec(raw, kSetup, nullptr, nullptr, nullptr); setup != SQLITE_OK) {
        return Failure(setup, raw, "creating the prefs table");
    }
    if (!existing) {
        if (OpenResult prepared = PrepareStatements(raw, connection);
            prepared.outcome != OpenOutcome::Ready) {
            return prepared;
        }
    }
    if (filename != kInMemory) StampIdentity(raw);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {OpenOutcome::Ready, std::move(connection), {}};
}

}  // namespace host
