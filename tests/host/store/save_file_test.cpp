#include "host/store/save_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "host/core/folder_remade.h"
#include "host/core/log.h"
#include "host/store/store_transaction.h"
#include "host/store/temp_dir.h"
#include "support/io_point_vfs.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

using Writer = SaveFile::Writer;

// True once `done()` holds; generous, as a loaded machine may hold a writer back well past its period.
template <typename Done>
bool Eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(SaveFile::WritePeriod);
    return done();
}

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    std::unique_ptr<SaveFile> Open(Writer writer = Writer::OwnThread) {
        return std::make_unique<SaveFile>(SqliteStore::Open(dir_.Path()), writer);
    }
    // What a fresh connection finds in the file.
    std::string OnDisk(std::string_view key) {
        return SqliteStore::Open(dir_.Path())->GetString(key, "<none>");
    }
    int IntOnDisk(std::string_view key) { return SqliteStore::Open(dir_.Path())->GetInt(key, -1); }

    TempDir dir_;
};

// The writer on a thread of its own (the desktop), and on the caller after each frame (the page).
class EachWriter : public SaveFileTest, public ::testing::WithParamInterface<Writer> {
  protected:
    std::unique_ptr<SaveFile> Open() { return SaveFileTest::Open(GetParam()); }
};

TEST_P(EachWriter, ReadsSeeWritesAtOnceAndTheFileHasThemOnceTheyAreWritten) {
    {
        auto seed = SqliteStore::Open(dir_.Path());
        seed->SetInt("Coins", 30);
        seed->SetString("skin", "red");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Coins"), 30) << "values already in the file are read back";
    EXPECT_EQ(store->GetString("skin"), "red");
    store->SetInt("Coins", 40);
    store->SetString("NEXT_REWARD", "2024-05-02 08:00:00");
    store->DeleteKey("skin");
    EXPECT_EQ(store->GetInt("Coins"), 40);
    EXPECT_EQ(store->GetString("NEXT_REWARD"), "2024-05-02 08:00:00");
    EXPECT_FALSE(store->HasKey("skin"));
    std::string reused;
    EXPECT_TRUE(store->ReadString("NEXT_REWARD", reused));
    EXPECT_EQ(reused, "2024-05-02 08:00:00");

    if (GetParam() == Writer::Caller) {
        EXPECT_EQ(IntOnDisk("Coins"), 30) << "nothing is written until drained";
        store->DrainNow();
    } else {
        store->Flush();
    }
    EXPECT_EQ(IntOnDisk("Coins"), 40);
    EXPECT_EQ(OnDisk("NEXT_REWARD"), "2024-05-02 08:00:00");
    EXPECT_EQ(OnDisk("skin"), "<none>");
    store->SetInt("level", 7);
    EXPECT_TRUE(store->Close()) << "the exit writes what is queued";
    EXPECT_EQ(IntOnDisk("level"), 7);
    store->SetInt("level", 8);
    EXPECT_EQ(Log::Count(LogLevel::Error, "a write after the store was closed is not saved"), 1);
    store.reset();
    EXPECT_EQ(IntOnDisk("level"), 7);
}

// Writes do not wake the writer: it finds them on its own within a period, with no Flush.
TEST_F(SaveFileTest, QueuedWritesReachTheFileWithoutAFlush) {
    auto store = Open();
    store->SetInt("level", 3);
    {
        StoreTransaction completion(*store);
        store->SetInt("level", 4);
        store->SetInt("Coins", 100);
        completion.Commit();
    }
    EXPECT_TRUE(Eventually([&] { return IntOnDisk("Coins") == 100; }));
    EXPECT_EQ(IntOnDisk("level"), 4);
}

// While the game is away the writer stops looking once a period; a write wakes it, so it still reaches the
// file without a flush, and the writer looks once a period again when the rest ends.
TEST_F(SaveFileTest, ARestingWriterSleepsUntilAWriteWakesIt) {
    auto store = Open();
    store->SetResting(true);
    std::this_thread::sleep_for(3 * SaveFile::WritePeriod);  // a period under way runs out
    const std::uint64_t looks = store->Looks();
    std::this_thread::sleep_for(10 * SaveFile::WritePeriod);
    EXPECT_LE(store->Looks(), looks + 1)
        << "no look for ten periods (one for a period a loaded machine held back)";

    store->SetInt("Coins", 100);
    EXPECT_TRUE(Eventually([&] { return IntOnDisk("Coins") == 100; })) << "the write woke the writer";

    store->SetResting(false);
    const std::uint64_t awake = store->Looks();
    EXPECT_TRUE(Eventually([&] { return store->Looks() >= awake + 3; })) << "looking once a period again";
}

TEST_P(EachWriter, AnActionsWritesAreCommittedTogetherOrDroppedTogether) {
    auto store = Open();
    store->SetInt("Coins", 100);
    {
        StoreTransaction completion(*store);
        store->SetInt("level", 1);
        {
            StoreTransaction inner(*store);
            store->SetInt("Coins", 200);
            inner.Commit();
        }
        EXPECT_EQ(store->GetInt("Coins"), 200) << "the transaction reads its own writes";
        store->Flush();
        EXPECT_EQ(IntOnDisk("Coins"), 100) << "nothing is queued before the commit";
        EXPECT_EQ(IntOnDisk("level"), -1);
        completion.Commit();
    }
    store->Flush();
    EXPECT_EQ(IntOnDisk("Coins"), 200);
    EXPECT_EQ(IntOnDisk("level"), 1);

    // A failure in the inner scope drops the whole action, in memory and in the file.
    try {
        StoreTransaction outer(*store);
        store->SetInt("level", 2);
        store->SetString("skin", "blue");
        {
            StoreTransaction inner(*store);
            store->SetInt("Coins", 300);
            throw std::runtime_error("reward failed");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_EQ(store->GetInt("Coins"), 200);
    EXPECT_FALSE(store->HasKey("skin"));
    store->Flush();
    EXPECT_EQ(IntOnDisk("level"), 1);
    EXPECT_EQ(OnDisk("skin"), "<none>");
    store->CommitTransaction();
    EXPECT_EQ(Log::Count(LogLevel::Error, "commit without a transaction"), 1);
}

// No sync of the log or the file, and so no disk wait, happens on the thread that writes.
TEST_F(SaveFileTest, CommitsAndCheckpointsRunOnTheWriterThread) {
    std::mutex mutex;
    std::vector<std::thread::id> syncs;
    test_support::IoPointVfs::Install([&](test_support::IoKind kind, const std::string&) {
        const std::lock_guard lock(mutex);
        if (kind == test_support::IoKind::Sync) syncs.push_back(std::this_thread::get_id());
    });
    auto store = Open();
    {
        const std::lock_guard lock(mutex);
        syncs.clear();
    }
    store->SetInt("Coins", 1);
    {
        StoreTransaction completion(*store);
        store->SetInt("level", 2);
        store->SetString("large", std::string(64 * 1024, 'x'));
        completion.Commit();
    }
    store->Checkpoint();
    store->Flush();
    {
        const std::lock_guard lock(mutex);
        ASSERT_GE(syncs.size(), 2u) << "the commits and the checkpoint sync";
        for (const std::thread::id id : syncs) EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(fs::file_size(fs::path(dir_.Path() / "save.db") += "-wal"), 0u) << "checkpointed";
    store.reset();
    test_support::IoPointVfs::Uninstall();
    EXPECT_EQ(IntOnDisk("level"), 2);
}

// What keeps a commit out of the file for a while: another program holding the file's write lock past
// the wait, or a full disk.
class CommitBlocker {
  public:
    enum class Cause { Busy, Full };
    CommitBlocker(Cause cause, const fs::path& file) : cause_(cause), file_(file) {
        if (cause_ == Cause::Full) test_support::IoPointVfs::Install(nullptr);
    }
    ~CommitBlocker() {
        Release();
        if (cause_ == Cause::Full) test_support::IoPointVfs::Uninstall();
    }
    void Block() {
        if (cause_ == Cause::Full) {
            test_support::IoPointVfs::FailWrites(SQLITE_FULL);
            return;
        }
        sqlite3_open(file_.c_str(), &other_);
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() {
        if (cause_ == Cause::Full) test_support::IoPointVfs::FailWrites(0);
        if (other_) {
            sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
            other_ = nullptr;
        }
    }
    const char* Reason() const {
        return cause_ == Cause::Full ? "cannot save: the disk is full" : "cannot save: another program holds";
    }

  private:
    Cause cause_;
    fs::path file_;
    sqlite3* other_ = nullptr;
};

class FailedCommitTest : public SaveFileTest,
                         public ::testing::WithParamInterface<std::tuple<CommitBlocker::Cause, Writer>> {
  protected:
    CommitBlocker::Cause Cause() const { return std::get<0>(GetParam()); }
    std::unique_ptr<SaveFile> Open() { return SaveFileTest::Open(std::get<1>(GetParam())); }
};

// A purchase whose commit fails is not dropped: it goes in before (and with) the claim made after it,
// so the file never holds the claim's balance without the skin that was paid for.
TEST_P(FailedCommitTest, AFailedCommitIsTriedAgainAndLaterWritesWaitBehindIt) {
    {
        auto seed = SqliteStore::Open(dir_.Path());
        seed->SetInt("Coins", 100);
    }
    CommitBlocker blocker(Cause(), dir_.Path() / "save.db");
    auto store = Open();
    EXPECT_EQ(store->State(), SaveState::Saved);
    blocker.Block();
    {
        StoreTransaction purchase(*store);
        store->SetString("Skins", "{\"array\":[0,1,5]}");
        store->SetInt("Coins", 20);
        purchase.Commit();
    }
    EXPECT_FALSE(store->Flush()) << "the purchase cannot be saved yet";
    EXPECT_EQ(store->State(), SaveState::Retrying);
    EXPECT_EQ(store->GetInt("Coins"), 20) << "memory keeps what the player did";
    blocker.Release();
    {
        StoreTransaction claim(*store);
        store->SetInt("Coins", 120);
        store->SetInt("KEY_CURRENT_DAY", 1);
        claim.Commit();
    }
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->State(), SaveState::Saved);
    EXPECT_EQ(OnDisk("Skins"), "{\"array\":[0,1,5]}") << "the failed purchase went in";
    EXPECT_EQ(IntOnDisk("Coins"), 120);
    EXPECT_EQ(IntOnDisk("KEY_CURRENT_DAY"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, blocker.Reason()), 1) << "logged once";
    EXPECT_EQ(Log::Count(LogLevel::Info, "saving again"), 1);

    // A failure that outlasts the exit's patience is given up and said so.
    blocker.Block();
    store->SetInt("level", 9);
    EXPECT_FALSE(store->Close());
    EXPECT_EQ(Log::Count(LogLevel::Error, "giving up 1 writes"), 1);
    blocker.Release();
    EXPECT_EQ(IntOnDisk("Coins"), 120);
}

// While the failure lasts, the writer thread keeps trying on its own, with no flush, and stops once it
// is in.
class RetryingThreadTest : public SaveFileTest, public ::testing::WithParamInterface<CommitBlocker::Cause> {};

TEST_P(RetryingThreadTest, TheWriterThreadRetriesUntilTheCommitGoesIn) {
    CommitBlocker blocker(GetParam(), dir_.Path() / "save.db");
    auto store = Open();
    blocker.Block();
    store->SetInt("Coins", 7);
    EXPECT_TRUE(Eventually([&] { return store->State() == SaveState::Retrying; }));
    blocker.Release();
    EXPECT_TRUE(Eventually([&] { return store->State() == SaveState::Saved; }));
    EXPECT_EQ(IntOnDisk("Coins"), 7);
}

// What the writer thread logs waits in its sink, and reaches the log (which belongs to the main thread)
// at the next call on the main thread, in order.
TEST_F(SaveFileTest, TheWritersLogEntriesReachTheLogOnTheMainThread) {
    CommitBlocker blocker(CommitBlocker::Cause::Busy, dir_.Path() / "save.db");
    auto store = Open();
    blocker.Block();
    store->SetInt("Coins", 7);
    ASSERT_TRUE(Eventually([&] { return store->State() == SaveState::Retrying; }));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "not written from the writer thread";
    store->GetInt("Coins");
    EXPECT_EQ(Log::Count(LogLevel::Error, blocker.Reason()), 1) << "handed over by a read";
    blocker.Release();
    EXPECT_TRUE(store->Flush());
    ASSERT_GE(Log::Entries().size(), 2u);
    EXPECT_EQ(Log::Entries().back().level, LogLevel::Info);
    EXPECT_EQ(Log::Entries().back().module, "store");
    EXPECT_NE(Log::Entries().back().message.find("saving again"), std::string::npos);
}

std::string WriterName(Writer writer) {
    return writer == Writer::OwnThread ? "OwnThread" : "Caller";
}

INSTANTIATE_TEST_SUITE_P(Writers, EachWriter, ::testing::Values(Writer::OwnThread, Writer::Caller),
                         [](const auto& info) { return WriterName(info.param); });

std::string CauseName(CommitBlocker::Cause cause) {
    return cause == CommitBlocker::Cause::Busy ? "Busy" : "Full";
}

INSTANTIATE_TEST_SUITE_P(Causes, RetryingThreadTest,
                         ::testing::Values(CommitBlocker::Cause::Busy, CommitBlocker::Cause::Full),
                         [](const auto& info) { return CauseName(info.param); });

INSTANTIATE_TEST_SUITE_P(Causes, FailedCommitTest,
                         ::testing::Combine(::testing::Values(CommitBlocker::Cause::Busy,
                                                              CommitBlocker::Cause::Full),
                                            ::testing::Values(Writer::OwnThread, Writer::Caller)),
                         [](const auto& info) {
                             return CauseName(std::get<0>(info.param)) + WriterName(std::get<1>(info.param));
                         });

// A data folder deleted while the game runs is noticed at the next commit: made again, with every value
// the game holds.
TEST_P(EachWriter, ADeletedDataFolderIsMadeAgainWithEveryValue) {
    const fs::path folder = dir_.Path() / "quarro";
    std::vector<fs::path> announced;  // what else lived in the folder hears of it
    FolderRemade::Listen(this, [&](const fs::path& remade) { announced.push_back(remade); });
    auto store = std::make_unique<SaveFile>(SqliteStore::Open(folder), GetParam());
    store->SetInt("level", 12);
    store->SetString("Skins", "{\"array\":[0,1,5]}");
    store->PutReminder(
        {.id = 3, .due = "2026-06-02 08:00:00", .title = "Vantellor", .subtitle = "s", .body = "b"});
    ASSERT_TRUE(store->Flush());
    fs::remove_all(folder);
    store->SetInt("Coins", 650);
    EXPECT_TRUE(store->Flush());
    auto found = SqliteStore::Open(folder);
    EXPECT_EQ(found->GetInt("level"), 12);
    EXPECT_EQ(found->GetString("Skins"), "{\"array\":[0,1,5]}");
    EXPECT_EQ(found->GetInt("Coins"), 650);
    long long nextId = 0;
    const std::vector<ReminderRow> reminders = found->Reminders(nextId);
    ASSERT_EQ(reminders.size(), 1u) << "the reminders too";
    EXPECT_EQ(reminders[0].due, "2026-06-02 08:00:00");
    EXPECT_EQ(nextId, 4);
    EXPECT_EQ(Log::Count(LogLevel::Error, "is gone"), 1);
    FolderRemade::Forget(this);
    EXPECT_EQ(announced, std::vector<fs::path>{folder});
    store->SetInt("level", 13);
    EXPECT_TRUE(store->Close());
    EXPECT_EQ(SqliteStore::Open(folder)->GetInt("level"), 13) << "later writes go to the new file";
}

TEST_F(SaveFileTest, WrongKindReadsGiveTheDefaultAndNameTheKey) {
    auto store = Open();
    store->SetString("Coins", "many");
    store->SetInt("skin", 3);
    EXPECT_EQ(store->GetInt("Coins", 5), 5);
    EXPECT_EQ(store->GetString("skin", "red"), "red");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "key 'Coins' holds text, not an integer"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "key 'skin' holds an integer, not text"), 1);
}

}  // namespace
}  // namespace host
