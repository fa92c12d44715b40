// Opening the save database: a connection set up for rare, durable writes, with its prepared statements.
#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
};

// Members are declared so that the statements are finalized before the connection closes.
struct SqliteConnection {
    std::unique_ptr<sqlite3, SqliteCloser> db;
    std::unique_ptr<sqlite3_stmt, SqliteCloser> select;  // ?1 key -> value
    std::unique_ptr<sqlite3_stmt, SqliteCloser> upsert;  // ?1 key, ?2 value
    std::unique_ptr<sqlite3_stmt, SqliteCloser> erase;   // ?1 key
};

enum class OpenOutcome {
    Ready,
    Damaged,      // not a database, fails its integrity check, or holds an unusable prefs table
    Unavailable,  // cannot be opened or written (permissions, missing folder, I/O)
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Unavailable;
    SqliteConnection connection;  // set when Ready
    std::string reason;           // why not Ready
    int code = 0;                 // SQLite's result code, when SQLite said why
};

inline constexpr const char* kInMemory = ":memory:";

// Shared: the write-ahead log's index is shared memory in a -shm file beside the database, as SQLite
// makes it. Exclusive: the connection keeps the file to itself and the index in its own memory, so no
// -shm file is needed (a full disk has no room to map one); no other connection may open the file.
enum class FileSharing { Shared, Exclusive };

// `filename` is a path or kInMemory.
OpenResult OpenSqliteConnection(const std::string& filename, FileSharing sharing = FileSharing::Shared);

}  // namespace host
