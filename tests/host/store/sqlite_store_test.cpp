/*
 * Runs SqliteStore against real files in temporary folders: what it stores and commits, and how it
 * starts when the save file or its write-ahead log is damaged, foreign or cannot be opened. A test
 * usually writes or spoils files by hand, opens the store on that folder, then compares its
 * values, the log entries and the copies left beside the file. RawDatabase is a second SQLite
 * connection that sees only what has been committed. The log is shared by the whole process, so it
 * must be cleared before entries are counted. A store or connection is closed before its file is
 * read back, except where the live log itself is wanted.
 */
#include "host/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <random>
#include <stdexcept>

#include "host/core/log.h"
#include "host/store/store_transaction.h"
#include "host/store/temp_dir.h"
#include "support/io_point_vfs.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// A plain connection, as a tool that inspects or seeds the save file would open one.
class RawDatabase {
  public:
    // The result of the open is not looked at: SQLite gives back a handle even for a failed open,
    // so a bad path shows up in the first Exec or Text. That handle has to be closed too, which
    // the destructor does.
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }

    // ASSERT_EQ returns from the function it stands in, so this one must return void. A failed
    // statement marks the test as failed, but the caller carries on with its next line.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    // First column of the first row, or "<none>".
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db_);
        std::string result = "<none>";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the result first.
            result = text ? text : "NULL";
        }
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
// platform. The callers use different seeds so that a file, its log and its index cannot be
// mistaken for each other when compared.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Counts one rescue once: the "-wal" and "-shm" files kept next to a copy are skipped. Entries are
// not filtered by type, so a save.db that was a folder is found here as well.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// GoogleTest builds a new fixture for each test, so each has its own folder. dir_ also outlives
// the locals of the test body, so stores and connections opened there are closed before the folder
// object goes away.
class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    fs::path File() const { return dir_.Path() / "save.db"; }

    TempDir dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    // A stored 0 and -1 must not be taken for a missing key, and both ends of the int range must
    // pass the wrong-kind check. The reads below use 99 as default, which none of these values
    // equals.
    const std::pair<const char*, int> ints[] = {
        {"level", 0}, {"Coins", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    // The "nul" value is built with its length, 3, because the plain constructor would stop after
    // "a". It fails if the store ever measures text up to the first zero byte.
    const std::pair<const char*, std::string> strings[] = {
        {"Skins", R"({"array":[0,5,2]})"},
        {"empty", ""},
        {"LENGUAGE_CONF", "Português"},
        {"nul", std::string("a\0b", 3)},
    };
    {
        auto store = SqliteStore::Open(dir_.Path());
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& [key, value] : ints) store->SetInt(key, value);
        for (const auto& [key, value] : strings) store->SetString(key, value);
        // The second write changes the kind of the value under the same key, so it has to replace
        // the row and not just its text.
        store->SetString("replaced", "text first");
        store->SetInt("replaced", 7);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // A default string_view has a null data pointer. SQLite binds a null text pointer as NULL,
        // which the NOT NULL column refuses, so the store has to turn it into empty text for the
        // key to exist after reopening.
        store->SetString("unset view", std::string_view{});
    }
    auto store = SqliteStore::Open(dir_.Path());
    for (const auto& [key, value] : ints) EXPECT_EQ(store->GetInt(key, 99), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store->GetString(key, "default"), value) << key;
    EXPECT_EQ(store->GetInt("replaced"), 7);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_TRUE(store->HasKey("unset view"));
    EXPECT_EQ(store->GetInt("absent", 42), 42);
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
}

TEST_F(SqliteStoreTest, EachWriteIsCommittedAtOnce) {
    auto store = SqliteStore::Open(dir_.Path());
    store->SetInt("Coins", 30);
    store->SetString("NEXT_REWARD", "2024-05-02 08:00:00");
    // The store is still open here, so what this second connection reads was committed by the
    // writes themselves and not by closing.
    RawDatabase tool(File());
    EXPECT_EQ(tool.Text("SELECT value FROM prefs WHERE key = 'Coins'"), "30");
    EXPECT_EQ(tool.Text("SELECT value FROM prefs WHERE key = 'NEXT_REWARD'"), "2024-05-02 08:00:00");
}

TEST_F(SqliteStoreTest, ATransactionsWritesReachTheFileTogetherOrNotAtAll) {
    auto store = SqliteStore::Open(dir_.Path());
    store->SetInt("Coins", 100);
    RawDatabase tool(File());
    {
        StoreTransaction completion(*store);
        store->SetInt("level", 1);
        {
            StoreTransaction inner(*store);  // nested: commits with the outer one
            store->SetInt("Coins", 200);
            inner.Commit();
        }
        EXPECT_EQ(store->GetInt("Coins"), 200) << "the transaction reads its own writes";
        // With a write-ahead log a reader does not block on an open transaction: it sees the last
        // committed state, so Coins is still 100 here while the store itself already reads 200.
        EXPECT_EQ(tool.Text("SELECT value FROM prefs WHERE key = 'Coins'"), "100");
        EXPECT_EQ(tool.Text("SELECT value FROM prefs WHERE key = 'level'"), "<none>");
        completion.Commit();
    }
    // One query reads both keys, so they come from the same committed state. The keys sort by byte
    // value, which puts "Coins" before "level".
    EXPECT_EQ(
        tool.Text("SELECT group_concat(kv) FROM (SELECT key || '=' || value AS kv FROM prefs ORDER BY key)"),
        "Coins=200,level=1");

    // A failure on the way (the scope ends without Commit, here in the inner one) drops everything.
    try {
        StoreTransaction outer(*store);
        store->SetInt("level", 2);
        {
            StoreTransaction inner(*store);
            store->SetInt("Coins", 300);
            // Unwinding ends the inner scope and then the outer one, neither with a Commit. The
            // values must fall back to 1 and 200 from the first half, not to 2 and 300.
            throw std::runtime_error("reward failed");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_EQ(store->GetInt("Coins"), 200);
    store->SetInt("Coins", 250);  // back to committing each write at once
    EXPECT_EQ(tool.Text("SELECT value FROM prefs WHERE key = 'Coins'"), "250");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// Synchronous FULL: every commit syncs the log before it returns, so a power cut keeps it.
TEST_F(SqliteStoreTest, EveryCommitIsSyncedToTheLogBeforeItReturns) {
    int logSyncs = 0;
    // Installed before the store is opened, since a SQLite connection keeps the file layer it was
    // opened with. Only syncs of the "-wal" file are counted, so a sync of the database file
    // cannot stand in for one.
    test_support::IoPointVfs::Install([&](test_support::IoKind kind, const std::string& file) {
        if (kind == test_support::IoKind::Sync && file.ends_with("-wal")) ++logSyncs;
    });
    auto store = SqliteStore::Open(dir_.Path());
    // Opening may sync the log too, so the count starts again just before the write under test.
    logSyncs = 0;
    store->SetInt("Coins", 1);
    EXPECT_GE(logSyncs, 1) << "a single write";
    logSyncs = 0;
    {
        StoreTransaction completion(*store);
        store->SetInt("level", 1);
        store->SetInt("Coins", 101);
        EXPECT_EQ(logSyncs, 0) << "nothing reaches the log before the commit";
        completion.Commit();
    }
    EXPECT_GE(logSyncs, 1) << "a transaction";
    // The open connection still does its file work through the installed layer, so the store has
    // to close before that layer is removed.
    store.reset();
    test_support::IoPointVfs::Uninstall();
}

TEST_F(SqliteStoreTest, SchemaAndValueKindsAreWhatToolsExpect) {
    // The store is a temporary that closes at the end of this statement, leaving a finished file
    // for the tool to open.
    SqliteStore::Open(dir_.Path())->SetInt("level", 3);
    {
        RawDatabase tool(File());
        // SQLite keeps the text of the CREATE statement, so even a change of spacing in the
        // store's schema fails this comparison.
        EXPECT_EQ(tool.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        EXPECT_EQ(tool.Text("PRAGMA journal_mode"), "wal");
        tool.Exec("INSERT INTO prefs VALUES ('Coins', 250), ('3LvlObstacles', '4,0,9')");
    }
    auto store = SqliteStore::Open(dir_.Path());
    EXPECT_EQ(store->GetInt("Coins"), 250);
    EXPECT_EQ(store->GetString("3LvlObstacles"), "4,0,9");
    store->SetString("Skins", "{}");
    RawDatabase tool(File());
    // The value column has no declared type, so SQLite converts nothing and each row keeps the
    // kind it was written with. Declaring a type would bring conversions and could change these
    // answers.
    EXPECT_EQ(tool.Text("SELECT typeof(value) FROM prefs WHERE key = 'level'"), "integer");
    EXPECT_EQ(tool.Text("SELECT typeof(value) FROM prefs WHERE key = 'Skins'"), "text");
}

TEST_F(SqliteStoreTest, WrongKindReadsGiveTheDefaultAndNameTheKey) {
    struct Case {
        const char* key;
        const char* storedSql;
        bool readAsInt;
    };
    // Nothing is converted on a read: the text '12' is not the integer 12. The huge value is 2 to
    // the power 40, whose low 32 bits are all zero, so a plain cast to int would quietly give 0
    // where the default is expected.
    const Case cases[] = {
        {"textAsInt", "'12'", true}, {"intAsText", "12", false},       {"hugeInt", "1099511627776", true},
        {"realAsInt", "1.5", true},  {"blobAsText", "x'00ff'", false},
    };
    {
        SqliteStore::Open(dir_.Path());
        RawDatabase tool(File());
        for (const Case& c : cases) {
            tool.Exec("INSERT INTO prefs VALUES ('" + std::string(c.key) + "', " + c.storedSql + ")");
        }
    }
    auto store = SqliteStore::Open(dir_.Path());
    for (const Case& c : cases) {
        Log::Clear();
        if (c.readAsInt) {
            EXPECT_EQ(store->GetInt(c.key, -5), -5) << c.key;
        } else {
            EXPECT_EQ(store->GetString(c.key, "dflt"), "dflt") << c.key;
        }
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << c.key;
        const std::string quoted = std::string(1, '\'').append(c.key).append(1, '\'');
        EXPECT_EQ(Log::Count(LogLevel::Warning, quoted), 1) << c.key;
        EXPECT_TRUE(store->HasKey(c.key));
    }
}

TEST_F(SqliteStoreTest, JournalStaysInTheLogUntilCheckpoint) {
    // += appends to the file name itself, where / would add a folder level. It works on a
    // temporary path, which auto copies before it is gone.
    const auto wal = fs::path(File()) += "-wal";
    auto store = SqliteStore::Open(dir_.Path());
    // More pages than the default automatic checkpoint threshold (1000) in a single commit.
    const std::string large(6 * 1024 * 1024, 'x');
    store->SetString("large", large);
    EXPECT_LT(fs::file_size(File()), 1024u * 1024u) << "an automatic checkpoint ran";
    EXPECT_GT(fs::file_size(wal), large.size());

    store->Checkpoint();
    EXPECT_GT(fs::file_size(File()), large.size());
    // An empty log file shows that the checkpoint truncates it; SQLite's other checkpoint modes
    // leave the log at its old length.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store->GetString("large"), large);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(SqliteStoreTest, FileOfRandomBytesIsKeptAsideAndAFreshStoreStarts) {
    const std::string bytes = RandomBytes(8192, 1), walBytes = RandomBytes(1000, 2),
                      shmBytes = RandomBytes(500, 3);
    WriteFile(File(), bytes);
    WriteFile(fs::path(File()) += "-wal", walBytes);
    WriteFile(fs::path(File()) += "-shm", shmBytes);

    auto store = SqliteStore::Open(dir_.Path());

    const auto copies = DamagedCopies(dir_.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), bytes);
    EXPECT_EQ(ReadFile(fs::path(copies[0]) += "-wal"), walBytes);
    EXPECT_EQ(ReadFile(fs::path(copies[0]) += "-shm"), shmBytes);
    // The copy's path starts with the path of the original, so an entry naming the copy matches
    // this search too. That is why this count is a lower bound and the next one is exact.
    EXPECT_GE(Log::Count(LogLevel::Error, File().string()), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, copies[0].string()), 1);

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("level"));
    store->SetInt("level", 2);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(dir_.Path())->GetInt("level"), 2);
    EXPECT_EQ(DamagedCopies(dir_.Path()).size(), 1u);
}

TEST_F(SqliteStoreTest, DatabaseFailingItsIntegrityCheckIsKeptAsideWithItsLog) {
    // A real save file and its log, copied while the game has them open; then every page after the
    // first (header and schema) is overwritten.
    TempDir source;
    auto writer = SqliteStore::Open(source.Path());
    // 400 values of 80 bytes are 32000 bytes of text alone, which guarantees more than the 4 pages
    // (16384 bytes) asserted below and leaves plenty to overwrite after the first page.
    for (int i = 0; i < 400; ++i) writer->SetString(std::to_string(i) + "LvlObstacles", std::string(80, 'a'));
    writer->Checkpoint();
    writer->SetInt("Coins", 9);  // only in the log
    std::string bytes = ReadFile(source.Path() / "save.db");
    const std::string log = ReadFile(source.Path() / "save.db-wal");
    ASSERT_GT(bytes.size(), 4u * 4096u);
    ASSERT_FALSE(log.empty());
    // The length and the first page stay as they were, so SQLite still recognises the file and the
    // damage is left for the integrity check to find.
    bytes.replace(4096, bytes.size() - 4096, RandomBytes(bytes.size() - 4096, 4));
    WriteFile(File(), bytes);
    WriteFile(fs::path(File()) += "-wal", log);
    WriteFile(fs::path(File()) += "-shm", ReadFile(source.Path() / "save.db-shm"));

    auto store = SqliteStore::Open(dir_.Path());

    const auto copies = DamagedCopies(dir_.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), bytes);
    EXPECT_EQ(ReadFile(fs::path(copies[0]) += "-wal"), log);
    EXPECT_EQ(Log::Count(LogLevel::Error, "integrity check"), 1);
    ASSERT_TRUE(store->IsPersistent());
    // Coins was only in the old log, so finding it here would mean that log had been replayed into
    // the fresh file.
    EXPECT_FALSE(store->HasKey("Coins"));
    store->SetInt("Coins", 5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
}

// The save file and its log and index as a kill leaves them: copied while a connection has them open.
struct Snapshot {
    std::string file, log, index;
    void WriteTo(const fs::path& file_) const {
        WriteFile(file_, file);
        WriteFile(fs::path(file_) += "-wal", log);
        if (!index.empty()) WriteFile(fs::path(file_) += "-shm", index);
    }
};
// The connection must still be open: when the last one closes, SQLite moves the log into the file
// and deletes it, and there would be nothing left to copy.
Snapshot TakeSnapshot(const fs::path& dir) {
    return {ReadFile(dir / "save.db"), ReadFile(dir / "save.db-wal"), ReadFile(dir / "save.db-shm")};
}

std::vector<fs::path> CopiesTagged(const fs::path& dir, const std::string& tag) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db." + tag) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// A log SQLite would replay although it is not this file's (another save's, or none it can read) is
// moved aside with a copy of the file; the file opens with what it holds.
TEST_F(SqliteStoreTest, ALogThatIsNotTheFilesOwnIsMovedAsideAndTheFileKeepsItsProgress) {
    {
        auto save = SqliteStore::Open(dir_.Path());
        save->SetInt("level", 12);
        save->SetInt("Coins", 650);
    }
    // The scope above has closed the store, so both values are in the main file and it can stand
    // without a log.
    const std::string saved = ReadFile(File());
    // Another data folder's save, in the middle of a run: its log holds a fresh game's values.
    TempDir other;
    auto running = SqliteStore::Open(other.Path());
    running->SetInt("level", 0);
    running->SetInt("Coins", 0);
    const Snapshot foreign = TakeSnapshot(other.Path());
    ASSERT_FALSE(foreign.log.empty());

    const struct {
        const char* name;
        std::string log, index;
    } cases[] = {
        {"another save's log", foreign.log, ""},
        {"another save's log and index", foreign.log, foreign.index},
        {"random bytes", RandomBytes(5000, 7), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.Path() / "save.db";
        WriteFile(file, saved);
        WriteFile(fs::path(file) += "-wal", c.log);
        if (!c.index.empty()) WriteFile(fs::path(file) += "-shm", c.index);
        Log::Clear();
        {
            auto store = SqliteStore::Open(dir.Path());
            // Values of 0 here would mean the other save's log had been replayed over this file.
            EXPECT_EQ(store->GetInt("level"), 12);
            EXPECT_EQ(store->GetInt("Coins"), 650);
            EXPECT_EQ(Log::Count(LogLevel::Error, "is not its own"), 1);
        }
        const auto copies = DamagedCopies(dir.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFile(copies[0]) == saved);
        EXPECT_TRUE(ReadFile(fs::path(copies[0]) += "-wal") == c.log) << "the log as found";
    }
}

// A kill in the middle of a commit leaves a log that SQLite cuts back to its last whole commit; a copy
// of what was found is kept, and the file opens with the commits before.
TEST_F(SqliteStoreTest, ALogCutInsideACommitIsCopiedAndItsWholeCommitsAreKept) {
    TempDir source;
    auto running = SqliteStore::Open(source.Path());
    running->SetInt("level", 3);
    // The length of the log up to here marks where the next commit begins; the second cut below is
    // measured from it.
    const std::size_t firstCommit = ReadFile(source.Path() / "save.db-wal").size();
    running->SetString("Skins", std::string(6000, 's'));  // a commit of several frames
    Snapshot found = TakeSnapshot(source.Path());
    ASSERT_GT(found.log.size(), firstCommit + 4096);
    const struct {
        const char* name;
        std::size_t cutAt;
    } cases[] = {
        {"inside a frame", found.log.size() - 2000},
        {"between the frames of a commit", firstCommit + 4096 + 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Snapshot cut = found;
        cut.log.resize(c.cutAt);
        cut.WriteTo(dir.Path() / "save.db");
        Log::Clear();
        {
            auto store = SqliteStore::Open(dir.Path());
            EXPECT_EQ(store->GetInt("level"), 3);
            EXPECT_FALSE(store->HasKey("Skins"));
            EXPECT_EQ(Log::Count(LogLevel::Warning, "ends in a commit cut short"), 1);
        }
        const auto copies = CopiesTagged(dir.Path(), "cut-log-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFile(copies[0]) == cut.file);
        EXPECT_TRUE(ReadFile(fs::path(copies[0]) += "-wal") == cut.log);
        EXPECT_TRUE(DamagedCopies(dir.Path()).empty());
    }
    // A sound log is replayed with nothing copied.
    TempDir dir;
    found.WriteTo(dir.Path() / "save.db");
    Log::Clear();
    EXPECT_EQ(SqliteStore::Open(dir.Path())->GetString("Skins"), std::string(6000, 's'));
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(CopiesTagged(dir.Path(), "").empty() || CopiesTagged(dir.Path(), "cut-log-").empty());
}

// The first line of a check pragma run on `bytes` as a database ("ok" when it finds nothing).
std::string Check(const fs::path& scratch, const std::string& bytes, const char* pragma) {
    WriteFile(scratch, bytes);
    RawDatabase tool(scratch);
    return tool.Text(std::string("PRAGMA ") + pragma);
}

TEST_F(SqliteStoreTest, DamageOnlyTheFullCheckSeesIsKeptAsideByteForByte) {
    // A checkpointed save file with a few keys, as an earlier version left it at exit (only the values:
    // its key index is the last page).
    TempDir source;
    {
        RawDatabase writer(source.Path() / "save.db");
        writer.Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "INSERT INTO prefs VALUES ('level', 7), ('Coins', 700), ('5LvlObstacles', '0,10,6'),"
            "('6LvlObstacles', '10,3,5,14,12,11')");
    }
    const std::string good = ReadFile(source.Path() / "save.db");
    const fs::path scratch = source.Path() / "scratch.db";

    // A byte of the key index's page whose flip the quick check does not notice.
    const std::size_t indexPage =
        std::stoul(RawDatabase(source.Path() / "save.db")
                       .Text("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
    // SQLite numbers pages from 1, so page n ends at n * 4096: page 3 covers bytes 8192 to 12287.
    // The index is never on page 1, which holds the schema, so the loop's lower bound cannot wrap
    // below zero.
    const std::size_t indexEnd = indexPage * 4096;
    ASSERT_LE(indexEnd, good.size());
    std::string flipped;
    // Searches backwards because SQLite packs a page's entries at its end. One low bit is flipped
    // at a time until quick_check passes and integrity_check does not; the full check also
    // compares the index with the table, which the quick one leaves out.
    for (std::size_t at = indexEnd - 1; at >= indexEnd - 4096 && flipped.empty(); --at) {
        std::string candidate = good;
        candidate[at] = static_cast<char>(candidate[at] ^ 0x01);
        if (Check(scratch, candidate, "quick_check") == "ok" &&
            Check(scratch, candidate, "integrity_check") != "ok") {
            flipped = candidate;
        }
    }
    ASSERT_FALSE(flipped.empty());

    // A file with the rollback journal (a tool made it) whose prefs table has another shape.
    fs::path foreign = source.Path() / "foreign.db";
    {
        RawDatabase tool(foreign);
        tool.Exec(
            "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT, value INTEGER);"
            "INSERT INTO prefs VALUES ('Coins', 5)");
    }

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated by three bytes", good.substr(0, good.size() - 3)},
        {"a flipped byte in a data page", flipped},
        {"a prefs table of another shape", ReadFile(foreign)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.Path() / "save.db", c.bytes);
        Log::Clear();
        auto store = SqliteStore::Open(dir.Path());
        const auto copies = DamagedCopies(dir.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFile(copies[0]) == c.bytes) << "the copy differs from the file as found";
        EXPECT_EQ(Log::Count(LogLevel::Error, "is damaged"), 1);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("Coins"));
        store->SetInt("Coins", 1);
        EXPECT_EQ(store->GetInt("Coins"), 1);
    }
    EXPECT_EQ(Check(scratch, cases[0].bytes, "quick_check"), "ok") << "a truncation only the full check sees";
}

// A save file that cannot be opened is kept aside as found, and a fresh one takes its place, so that
// later runs keep their progress; only a folder that takes no file at all leaves the store in memory.
TEST_F(SqliteStoreTest, UnopenableFileIsKeptAsideAndAFreshStoreStarts) {
    std::string unknownFormat;
    {
        const fs::path scratch = dir_.Path() / "scratch.db";
        RawDatabase db(scratch);
        db.Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "INSERT INTO prefs VALUES ('level', 12)");
        // The connection is still open, but without a write-ahead log each commit is already in
        // the main file, so these bytes are complete.
        unknownFormat = ReadFile(scratch);
        fs::remove(scratch);
    }
    // The number is stored with its high byte first, so changing the last of the four bytes makes
    // it 9.
    unknownFormat[47] = 9;  // the schema format number (bytes 44 to 47): SQLite knows 1 to 4
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"save.db is a folder",
         [](const fs::path& file) {
             // The file inside shows that the folder is moved aside with its contents, and it
             // keeps the folder from being simply removed as empty.
             fs::create_directory(file);
             WriteFile(file / "inside", "kept");
         }},
        {"unknown schema format", [&](const fs::path& file) { WriteFile(file, unknownFormat); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.Path() / "save.db";
        c.make(file);
        Log::Clear();
        {
            auto store = SqliteStore::Open(dir.Path());
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->State(), SaveState::Saved);
            EXPECT_EQ(Log::Count(LogLevel::Error, "cannot be opened"), 1);
            store->SetInt("Coins", 3);
        }
        const auto copies = DamagedCopies(dir.Path());
        ASSERT_EQ(copies.size(), 1u);
        if (fs::is_directory(copies[0])) {
            EXPECT_EQ(ReadFile(copies[0] / "inside"), "kept");
        } else {
            EXPECT_TRUE(ReadFile(copies[0]) == unknownFormat) << "kept byte for byte";
        }
        // The first store has closed by now; a second open must accept the fresh file.
        EXPECT_EQ(SqliteStore::Open(dir.Path())->GetInt("Coins"), 3) << "the next run finds the fresh file";
    }
}

TEST_F(SqliteStoreTest, AFolderThatTakesNoFileLeavesAWorkingInMemoryStore) {
    // No folder can be made below a plain file, whatever rights the test runs with, so the failure
    // does not depend on file permissions.
    WriteFile(dir_.Path() / "plain-file", "not a folder");
    const fs::path dataDir = dir_.Path() / "plain-file" / "quarro";
    auto store = SqliteStore::Open(dataDir);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->State(), SaveState::NotKept) << "said on screen";
    EXPECT_EQ(Log::Count(LogLevel::Error, (dataDir / "save.db").string()), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "in-memory"), 1);
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_EQ(SqliteStore::OpenInMemory()->State(), SaveState::Saved) << "asked for, not a failure";
}

}  // namespace
}  // namespace host
