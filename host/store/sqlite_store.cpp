/*
 * Stores the game's values and reminders in an SQLite file. Opening goes down a ladder, from the
 * file as it is, through a fresh file with the old one moved aside, to a database in memory.
 * Values use the connection's three prepared statements; reminders and whole-table work prepare
 * their own on each call. Failed writes and transaction commands go through Fail, which logs them
 * or, after BeginCaptured, keeps the first one for the caller until EndCaptured. Transactions nest
 * by a depth count, and only the outermost level sends SQL to SQLite.
 */
#include "host/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <system_error>

#include "host/core/log.h"
#include "host/core/writable_folder.h"
#include "host/store/damaged_file.h"
#include "host/store/stored_kind.h"
#include "host/store/write_ahead_log.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

// Binds, steps and always resets, so that no statement keeps a read transaction open (which would
// block checkpoints).
class StatementRun {
  public:
    // The statement is borrowed from the connection and shared by every method that uses it. Two
    // runs on one statement must not overlap, or the inner one's end would reset the row the outer
    // one is reading.
    explicit StatementRun(sqlite3_stmt* statement) : statement_(statement) {}
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;
    // Runs after the caller's return value is built, so text pointers into the row are still good
    // while they are copied out. A reset alone keeps the bindings, which would go on pointing at
    // the caller's text after it is gone.
    ~StatementRun() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    // SQLite keeps the pointer and makes no copy (SQLITE_STATIC), so the text must live unchanged
    // until the run ends. Its length is passed in bytes, so a view without a terminating zero will
    // do. Parameters count from 1.
    void BindText(int index, std::string_view text) {
        // A null pointer would bind SQL NULL, which the NOT NULL value column rejects: "" is a value.
        sqlite3_bind_text(statement_, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    void BindInt(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    // For a read, SQLITE_ROW means the key was found and SQLITE_DONE that it is absent; a write
    // that went in gives SQLITE_DONE. Anything else is an error.
    int Step() { return sqlite3_step(statement_); }

  private:
    sqlite3_stmt* statement_;
};

// For messages only: a quote inside the key is not doubled, so the result is not fit for use in
// SQL.
std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '\'';
    quoted += key;
    quoted += '\'';
    return quoted;
}

// A save file that is there but cannot be opened (a folder in its place, a format this SQLite does not
// know, no permission to read it) is kept aside like a damaged one, so that a fresh file can take its
// place; not when another program merely holds it, nor when the folder takes no new file either.
bool KeptAsideWhenUnopenable(const OpenResult& result, const std::filesystem::path& file) {
    // The connection reports extended codes, whose low byte is the primary one: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
    const int primary = result.code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // something in the file's place. An error while looking counts as nothing there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return false;
    return !FolderWriteProblem(file.parent_path());
}

// The file is there, and opening it failed for want of room (SQLite cannot map the log's index), not
// because another program holds it or it cannot be read.
bool NoRoomForTheIndex(const OpenResult& result, const std::filesystem::path& file) {
    const int primary = result.code & 0xff;
    // Failing to map the index comes back as an I/O error (5386, SQLITE_IOERR_SHMMAP, & 0xff is
    // 10, SQLITE_IOERR), so SQLITE_FULL alone would miss it. Other I/O errors pass here too; the
    // exclusive open that follows then shows whether the file can be used.
    if (primary != SQLITE_IOERR && primary != SQLITE_FULL) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// Before SQLite replays a log over the file: a log of another database (or none SQLite can read) is
// moved aside with a copy of the file, and a log whose end SQLite will drop is copied as found.
void KeepWhatTheLogWouldLose(const std::filesystem::path& file) {
    const LogCheck check = CheckWriteAheadLog(file);
    switch (check.verdict) {
        case LogCheck::Verdict::None:
        case LogCheck::Verdict::Sound:
            return;
        // Nothing of this log may be replayed: its pages belong to other contents and would
        // overwrite good ones in the file.
        case LogCheck::Verdict::Foreign:
        case LogCheck::Verdict::Damaged:
            if (const auto aside = MoveLogAside(file)) {
                Log::Error(kModule, "the write-ahead log beside " + file.string() + " is not its own (" +
                                        check.reason + "); it is kept beside " + aside->string() +
                                        ", a copy of the file, which opens without it");
            }
            return;
        // Unlike a foreign log, this one stays beside the file, so that SQLite still replays the
        // whole commits before the cut.
        case LogCheck::Verdict::Cut:
            if (const auto copy = CopyWithLog(file)) {
                Log::Warning(kModule, "the write-ahead log beside " + file.string() +
                                          " ends in a commit cut short (" + check.reason +
                                          "); the file and its log as found are copied to " + copy->string());
            }
            return;
    }
}

}  // namespace

// Both callers pass a connection that came back Ready, so its three statements are prepared and
// the methods use them without a check.
SqliteStore::SqliteStore(SqliteConnection connection, std::filesystem::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {}

// `result` carries the latest attempt that counts from step to step, and its reason is the one
// logged if the file has to be given up. The caller gets a usable store in every case but one:
// OpenInMemory throws when even memory fails.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& dataDir) {
    const auto file = dataDir / kFileName;
    std::error_code ignored;  // a folder that cannot be made shows up as the open failing
    std::filesystem::create_directories(dataDir, ignored);

    KeepWhatTheLogWouldLose(file);
    OpenResult result = OpenSqliteConnection(file.string());
    // Must come before the step that moves files aside: a sound save on a full disk would
    // otherwise be taken for an unopenable one. If the exclusive open fails too, the first result
    // and its reason stand.
    if (result.outcome == OpenOutcome::Unavailable && NoRoomForTheIndex(result, file)) {
        // A full disk cannot map the log's shared index; this process alone (the folder's lock says so)
        // can keep it in memory instead, read every value, and have its writes wait for room.
        if (OpenResult alone = OpenSqliteConnection(file.string(), FileSharing::Exclusive);
            alone.outcome == OpenOutcome::Ready) {
            Log::Warning(kModule, "the save file " + file.string() + " cannot be opened as usual (" +
                                      result.reason +
                                      "); it is opened for this game alone, and saving waits "
                                      "until the disk has room");
            result = std::move(alone);
        }
    }
    if (result.outcome == OpenOutcome::Unavailable && KeptAsideWhenUnopenable(result, file)) {
        Log::Error(kModule, "save file " + file.string() + " cannot be opened (" + result.reason + ")");
        // Joins the path of a damaged file below: closed, moved aside, replaced.
        result.outcome = OpenOutcome::Damaged;
    } else if (result.outcome == OpenOutcome::Damaged) {
        Log::Error(kModule, "save file " + file.string() + " is damaged (" + result.reason + ")");
    }
    if (result.outcome == OpenOutcome::Damaged) {
        result.connection = {};  // closed before it is moved
        if (const auto aside = MoveDamagedFileAside(file)) {
            Log::Error(kModule, "the save file as found is kept as " + aside->string() +
                                    "; starting with a fresh store");
            // The fresh file gets one try. Whatever stops it, even another Damaged, leads to the
            // in-memory store rather than to a second move.
            result = OpenSqliteConnection(file.string());
        } else {
            result = {OpenOutcome::Unavailable, {}, "the unusable file could not be moved aside"};
        }
    }
    if (result.outcome == OpenOutcome::Ready) {
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(result.connection), file));
    }
    Log::Error(kModule, "cannot open save file " + file.string() + " (" + result.reason + ")");
    Log::Warning(kModule, "using an in-memory store: progress made in this run will not be kept");
    auto store = OpenInMemory();
    // Records that memory took the place of a file that would not open; OpenInMemory itself does
    // not set this.
    store->fallback_ = true;
    return store;
}

// Each call makes a separate, empty database that is gone when its connection closes.
std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
    OpenResult result = OpenSqliteConnection(kInMemory);
    // Only an allocation failure stops an in-memory database from opening.
    if (result.outcome != OpenOutcome::Ready) throw std::runtime_error("in-memory store: " + result.reason);
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(result.connection), {}));
}

// An absent key gives the default without a log line, being the normal case for a value not yet
// saved. A failed read gives the default too, but is logged.
int SqliteStore::GetInt(std::string_view key, int defaultValue) {
    StatementRun run(connection_.select.get());
    run.BindText(1, key);
    const int rc = run.Step();
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        Log::Error(kModule, "cannot read key " + Quoted(key) + ": " + sqlite3_errmsg(connection_.db.get()));
        return defaultValue;
    }
    sqlite3_stmt* row = connection_.select.get();
    const int type = sqlite3_column_type(row, 0);
    // Checked before the value is read, because SQLite converts without complaint: the text "12ab"
    // read as an integer would give 12, and "abc" would give 0.
    if (type != SQLITE_INTEGER) {
        LogWrongKind(key, type, "an integer");
        return defaultValue;
    }
    // The column can hold 64 bits, more than an int; when StoredInt gives no value, the default
    // stands.
    return StoredInt(key, sqlite3_column_int64(row, 0)).value_or(defaultValue);
}

// `out` is written only when the result is true, so a caller can tell a stored empty text from a
// missing key and keep what it had.
bool SqliteStore::ReadString(std::string_view key, std::string& out) {
    StatementRun run(connection_.select.get());
    run.BindText(1, key);
    const int rc = run.Step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::Error(kModule, "cannot read key " + Quoted(key) + ": " + sqlite3_errmsg(connection_.db.get()));
        return false;
    }
    sqlite3_stmt* row = connection_.select.get();
    const int type = sqlite3_column_type(row, 0);
    if (type != SQLITE_TEXT) {
        LogWrongKind(key, type, "text");
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The size is asked for after sqlite3_column_text, so that it counts the bytes of the very
    // text returned. Using it also keeps text that contains a zero byte whole.
    out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    return true;
}

// A stored empty text is returned as it is; the default stands in only for an absent key, a failed
// read or a value of another kind. This repeats ReadString's steps, so a change to what counts as
// text belongs in both.
std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    StatementRun run(connection_.select.get());
    run.BindText(1, key);
    const int rc = run.Step();
    if (rc == SQLITE_DONE) return std::string(defaultValue);
    if (rc != SQLITE_ROW) {
        Log::Error(kModule, "cannot read key " + Quoted(key) + ": " + sqlite3_errmsg(connection_.db.get()));
        return std::string(defaultValue);
    }
    sqlite3_stmt* row = connection_.select.get();
    const int type = sqlite3_column_type(row, 0);
    if (type != SQLITE_TEXT) {
        LogWrongKind(key, type, "text");
        return std::string(defaultValue);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

// The upsert replaces whatever the key held, a text included, so a key's kind is that of its last
// write.
void SqliteStore::SetInt(std::string_view key, int value) {
    StatementRun run(connection_.upsert.get());
    run.BindText(1, key);
    run.BindInt(2, value);
    if (const int rc = run.Step(); rc != SQLITE_DONE) Fail(rc, "store key " + Quoted(key));
}

// The value column has no declared type, so SQLite stores the text unconverted: "12" stays text,
// and GetInt on that key then returns its default.
void SqliteStore::SetString(std::string_view key, std::string_view value) {
    StatementRun run(connection_.upsert.get());
    run.BindText(1, key);
    run.BindText(2, value);
    if (const int rc = run.Step(); rc != SQLITE_DONE) Fail(rc, "store key " + Quoted(key));
}

// A value of any kind counts, even one that GetInt or ReadString would refuse. A failed read is
// logged and answers false.
bool SqliteStore::HasKey(std::string_view key) {
    StatementRun run(connection_.select.get());
    run.BindText(1, key);
    const int rc = run.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error(kModule, "cannot read key " + Quoted(key) + ": " + sqlite3_errmsg(connection_.db.get()));
    }
    return rc == SQLITE_ROW;
}

// Deleting an absent key also ends in SQLITE_DONE, so it is no failure.
void SqliteStore::DeleteKey(std::string_view key) {
    StatementRun run(connection_.erase.get());
    run.BindText(1, key);
    if (const int rc = run.Step(); rc != SQLITE_DONE) Fail(rc, "delete key " + Quoted(key));
}

bool SqliteStore::Run(const char* sql, std::string_view what) {
    const int rc = sqlite3_exec(connection_.db.get(), sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(rc, what);
    return false;
}

// `what` completes the sentence "cannot ...". SQLite's message is read here at once, since a later
// call on the connection may replace it. While capturing, only the first failure is kept, because
// those after it are often its consequences, as when BEGIN fails and COMMIT has nothing to commit.
void SqliteStore::Fail(int code, std::string_view what) {
    const std::string message = "cannot " + std::string(what) + ": " + sqlite3_errmsg(connection_.db.get());
    if (!capture_) {
        Log::Error(kModule, message);
    } else if (!*capture_) {
        *capture_ = {code, message};
    }
}

// Sorts by the primary code, so every extended form of a code falls in with it. A success code
// gives None.
StoreFailure::Kind StoreFailure::GetKind() const {
    switch (code & 0xff) {
        case SQLITE_OK:
            return Kind::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Kind::Busy;
        case SQLITE_FULL:
            return Kind::Full;
        default:
            return Kind::Other;
    }
}

// Capture starts before BEGIN, so a lock held by another program is reported through `failure` as
// well. The object must outlive the matching EndCaptured, as its address is kept, and must come in
// empty: a failure already in it would keep new ones out.
void SqliteStore::BeginCaptured(StoreFailure& failure) {
    capture_ = &failure;
    BeginTransaction();
}

void SqliteStore::EndCaptured(StoreFailure& failure) {
    // A write that failed leaves nothing of the others behind.
    if (failure) RollbackTransaction();
    CommitTransaction();
    // Cleared last, so that a COMMIT that fails still lands in `failure`. From here on failures
    // are logged again.
    capture_ = nullptr;
}

// A BEGIN that fails still counts as a level, so each call pairs with one commit or rollback all
// the same; the outermost of those then finds transactionOpen_ false and sends nothing.
void SqliteStore::BeginTransaction() {
    if (transactionDepth_++ > 0) return;
    transactionFailed_ = false;
    // IMMEDIATE takes the write lock now, so the commit cannot fail for a lock taken meanwhile.
    transactionOpen_ = Run("BEGIN IMMEDIATE", "begin a transaction");
}

// Only the outermost commit reaches the file. After a COMMIT that fails, sqlite3_get_autocommit
// tells whether SQLite has already ended the transaction by itself, in which case a ROLLBACK would
// only fail in its turn.
void SqliteStore::CommitTransaction() {
    if (transactionDepth_ == 0) {
        Log::Error(kModule, "commit without a transaction");
        return;
    }
    if (--transactionDepth_ > 0 || !transactionOpen_) return;
    transactionOpen_ = false;
    if (transactionFailed_) {
        Run("ROLLBACK", "roll back a transaction");
    } else if (!Run("COMMIT", "commit a transaction")) {
        // The writes are lost rather than left pending for whatever writes next.
        if (!sqlite3_get_autocommit(connection_.db.get())) Run("ROLLBACK", "roll back a transaction");
    }
}

// A rollback at an inner level dooms the whole transaction. With begin, begin, rollback, commit
// the depth goes 1, 2, 1, 0: the rollback sets transactionFailed_ and sends nothing, and the outer
// commit then sends ROLLBACK.
void SqliteStore::RollbackTransaction() {
    if (transactionDepth_ == 0) return;
    transactionFailed_ = true;
    if (--transactionDepth_ > 0 || !transactionOpen_) return;
    transactionOpen_ = false;
    Run("ROLLBACK", "roll back a transaction");
}

// The views in an entry point into SQLite's current row and are good only during the visit, so the
// visitor must copy what it keeps. It should not write to prefs either, as the walk may or may not
// meet the changed rows. After an error the entries already visited stand, and the log alone tells
// that the walk was cut short.
void SqliteStore::ForEachEntry(const std::function<void(const Entry&)>& visit) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_.db.get(), "SELECT key, value FROM prefs", -1, &raw, nullptr) !=
        SQLITE_OK) {
        Log::Error(kModule, std::string("cannot read the store: ") + sqlite3_errmsg(connection_.db.get()));
        return;
    }
    const std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string_view keyView(key ? key : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const int type = sqlite3_column_type(raw, 1);
        // A value of another kind, such as a real or a blob, is still visited: its type is set,
        // with 0 and an empty text, and the visitor decides what to do with it.
        Entry entry{keyView, type, 0, {}};
        if (type == SQLITE_INTEGER) entry.integer = sqlite3_column_int64(raw, 1);
        if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
            entry.text = std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)));
        }
        visit(entry);
    }
    if (rc != SQLITE_DONE)
        Log::Error(kModule, std::string("cannot read the store: ") + sqlite3_errmsg(connection_.db.get()));
}

namespace {

// Copies the text out, since SQLite's pointer dies with the next step. NULL becomes an empty
// string.
std::string ColumnText(sqlite3_stmt* s, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, index))) : std::string();
}

// SQLite takes its own copy here (SQLITE_TRANSIENT), so the text need not outlive the call, unlike
// with StatementRun::BindText.
void BindTransient(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

}  // namespace

std::vector<ReminderRow> SqliteStore::Reminders(long long& nextId) {
    std::vector<ReminderRow> rows;
    nextId = 1;
    sqlite3* db = connection_.db.get();
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, due, title, subtitle, body, timer FROM notifications ORDER BY id", -1,
                       &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> select(raw);
    while (raw && sqlite3_step(raw) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(raw, 0), ColumnText(raw, 1), ColumnText(raw, 2),
                        ColumnText(raw, 3), ColumnText(raw, 4), sqlite3_column_int64(raw, 5)});
        // The first of two lower bounds for the next identifier; the sequence table below gives
        // the other.
        nextId = std::max(nextId, rows.back().id + 1);
    }
    if (!raw) Log::Error(kModule, std::string("cannot read the reminders: ") + sqlite3_errmsg(db));
    // Identifiers are never used twice, not even those of rows gone since.
    raw = nullptr;
    // AUTOINCREMENT makes SQLite note the highest id ever stored. With rows 3 and 7 left and a
    // sequence of 9, the rows give 8 and the sequence raises it to 10. Before the first insert
    // there is no such line, and nextId stays 1.
    sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = 'notifications'", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteCloser> sequence(raw);
    if (raw && sqlite3_step(raw) == SQLITE_ROW) nextId = std::max(nextId, sqlite3_column_int64(raw, 0) + 1);
    return rows;
}

// REPLACE removes any row that clashes by id or by the unique time and texts. If row 4 has the
// same time and texts as a new row 9, row 4 goes and 9 stays, so an id held for the older request
// no longer matches anything.
void SqliteStore::PutReminder(const ReminderRow& row) {
    sqlite3_stmt* raw = nullptr;
    // A request of the same time and texts is the same request: it takes the new row's place.
    sqlite3_prepare_v2(connection_.db.get(),
                       "INSERT OR REPLACE INTO notifications (id, due, title, subtitle, body, timer) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                       -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (!raw) return Fail(sqlite3_errcode(connection_.db.get()), "store a reminder");
    sqlite3_bind_int64(raw, 1, row.id);
    BindTransient(raw, 2, row.due);
    BindTransient(raw, 3, row.title);
    BindTransient(raw, 4, row.subtitle);
    BindTransient(raw, 5, row.body);
    sqlite3_bind_int64(raw, 6, row.timer);
    if (const int rc = sqlite3_step(raw); rc != SQLITE_DONE) Fail(rc, "store the reminder for " + row.due);
}

// An id with no row changes nothing and still counts as success, so marking a reminder already
// replaced or erased is harmless.
void SqliteStore::MarkReminder(long long id, long long timer) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection_.db.get(), "UPDATE notifications SET timer = ?2 WHERE id = ?1", -1, &raw,
                       nullptr);
    const std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (!raw) return Fail(sqlite3_errcode(connection_.db.get()), "mark a reminder");
    sqlite3_bind_int64(raw, 1, id);
    sqlite3_bind_int64(raw, 2, timer);
    if (const int rc = sqlite3_step(raw); rc != SQLITE_DONE) Fail(rc, "mark reminder " + std::to_string(id));
}

// The sequence keeps its count when a row goes, which is why Reminders does not hand the id out
// again.
void SqliteStore::EraseReminder(long long id) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection_.db.get(), "DELETE FROM notifications WHERE id = ?1", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (!raw) return Fail(sqlite3_errcode(connection_.db.get()), "remove a reminder");
    sqlite3_bind_int64(raw, 1, id);
    if (const int rc = sqlite3_step(raw); rc != SQLITE_DONE)
        Fail(rc, "remove reminder " + std::to_string(id));
}

void SqliteStore::CopyEntry(const Entry& entry) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection_.db.get(), "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                       &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, SqliteCloser> statement(raw);
    if (!raw) return Fail(sqlite3_errcode(connection_.db.get()), "copy key " + Quoted(entry.key));
    sqlite3_bind_text(raw, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    if (entry.type == SQLITE_INTEGER) {
        // Bound with all its 64 bits, where SetInt would take only an int.
        sqlite3_bind_int64(raw, 2, entry.integer);
    } else {
        sqlite3_bind_text(raw, 2, entry.text.data() ? entry.text.data() : "",
                          static_cast<int>(entry.text.size()), SQLITE_STATIC);
    }
    if (const int rc = sqlite3_step(raw); rc != SQLITE_DONE) Fail(rc, "copy key " + Quoted(entry.key));
}

bool SqliteStore::HasMoved() const {
    if (!IsPersistent()) return false;
    int moved = 0;
    // Asks whether the file was renamed or deleted under the open connection. `moved` starts at 0,
    // so a file layer that does not answer counts as not moved.
    sqlite3_file_control(connection_.db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved != 0;
}

// Skipped inside a transaction, where SQLite would refuse it. Automatic checkpoints are switched
// off when the connection opens, so between opening and closing the log is folded into the file
// here.
void SqliteStore::Checkpoint() {
    if (!IsPersistent() || transactionDepth_ > 0) return;
    // TRUNCATE also empties the log file, which otherwise keeps its largest size with autocheckpoints off.
    const int rc = sqlite3_wal_checkpoint_v2(connection_.db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    // Only a warning, as nothing is lost: commits not yet folded in stay in the log, where reads
    // find them, and a later checkpoint can take them.
    if (rc != SQLITE_OK) {
        Log::Warning(kModule, "checkpoint of " + file_.string() +
                                  " did not complete: " + sqlite3_errmsg(connection_.db.get()));
    }
}

}  // namespace host
