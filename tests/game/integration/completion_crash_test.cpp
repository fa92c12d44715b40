// Kill -9 at every write and sync of the save file while the bot completes levels, then reopen: each
// completion is kept whole (counter and reward) or lost whole, and every value is an old or a new one.
//
// The game runs in a forked child whose SQLite files go through a pass-through VFS that kills the
// process just before its n-th write or sync of the database or its log, for every n up to the number
// such a run makes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/autoplay_bot.h"
#include "game/app/game_session.h"
#include "game/app/play_counters.h"
#include "game/flow/coin_manager.h"
#include "game/flow/levels_manager.h"
#include "host/core/log.h"
#include "host/input/pointer.h"
#include "host/store/sqlite_store.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

// ---- a VFS that forwards to the default one and kills the process at a chosen I/O point ----

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_crashing;
long g_points = 0;      // writes and syncs seen so far
long g_killBefore = 0;  // 0: never

struct CrashFile {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped file, stored right after this struct
    bool counted;        // the database or its log, not the shared-memory index
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CrashFile*>(f)->real;
}

void IoPoint(sqlite3_file* f) {
    if (!reinterpret_cast<CrashFile*>(f)->counted) return;
    if (++g_points == g_killBefore) raise(SIGKILL);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    IoPoint(f);
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    IoPoint(f);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<CrashFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
    return rc;
}

void InstallCrashingVfs(long killBefore) {
    g_real = sqlite3_vfs_find(nullptr);
    g_crashing = *g_real;
    g_crashing.zName = "crash-at-io";
    g_crashing.szOsFile = static_cast<int>(sizeof(CrashFile)) + g_real->szOsFile;
    g_crashing.xOpen = Open;
    g_points = 0;
    g_killBefore = killBefore;
    sqlite3_vfs_register(&g_crashing, 1);
}

// ---- the game in a child process ----

constexpr int kStartLevel =
    4;  // the last authored level, then the first random one (its composition is stored)
constexpr int kStartCoins = 400;
constexpr int kLevels = 2;
constexpr int kMaxFrames = 2 * 60 * 120;

// Plays kLevels levels with the bot on `dataDir`; writes "<io points> <reward>" to `report` when it
// gets to the end. Never returns.
[[noreturn]] void PlayInChild(const fs::path& dataDir, long killBefore, const fs::path& report) {
    int code = 3;
    try {
        host::Log::SetEcho(false);
        host::PointerQueue::Clear();
        InstallCrashingVfs(killBefore);
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = dataDir});
        Quarro::PlayCounters counters;
        Quarro::AutoplayBot bot;
        for (int frame = 0; frame < kMaxFrames && counters.LevelsCompleted() < kLevels; ++frame) {
            bot.Play(session.Engine());
            session.Frame();
        }
        if (counters.LevelsCompleted() == kLevels) code = 0;
    } catch (...) {
        code = 4;
    }
    std::ofstream(report) << g_points << " " << Quarro::CoinManager::GetLevelReward() << "\n";
    _exit(code);
}

struct ChildEnd {
    bool killed = false;
    int exitCode = -1;
};

ChildEnd RunChild(const fs::path& dataDir, long killBefore, const fs::path& report) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) PlayInChild(dataDir, killBefore, report);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return {WTERMSIG(status) == SIGKILL, -1};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void Seed(const fs::path& dataDir) {
    auto store = host::SqliteStore::Open(dataDir);
    store->SetInt(Quarro::LevelsManager::levelIndexKey, kStartLevel);
    store->SetInt(Quarro::CoinManager::CoinKey, kStartCoins);
}

bool IsComposition(const std::string& text) {
    if (text.empty() || text.front() == ',' || text.back() == ',') return false;
    return text.find_first_not_of("0123456789,") == std::string::npos && text.find(",,") == std::string::npos;
}

bool HasDamagedCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("save.db.damaged-")) return true;
    }
    return false;
}

class CompletionCrash : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quarro-crash-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(CompletionCrash, EveryCompletionIsKeptWholeOrLostWhole) {
    // A run that is not killed tells how many I/O points there are.
    const fs::path report = root_ / "report";
    const fs::path clean = root_ / "clean";
    Seed(clean);
    const ChildEnd end = RunChild(clean, 0, report);
    ASSERT_EQ(end.exitCode, 0) << "the bot did not complete the levels";
    long points = 0;
    int reward = 0;
    std::ifstream(report) >> points >> reward;
    ASSERT_GT(points, 10);
    ASSERT_GT(reward, 0);

    int kept = 0, lost = 0, partial = 0;
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed before I/O point " + std::to_string(n) + " of " + std::to_string(points));
        const fs::path dir = root_ / ("kill-" + std::to_string(n));
        Seed(dir);
        const ChildEnd killed = RunChild(dir, n, report);
        ASSERT_TRUE(killed.killed) << "exit code " << killed.exitCode;

        host::Log::SetEcho(false);
        auto store = host::SqliteStore::Open(dir);
        host::Log::SetEcho(true);
        ASSERT_TRUE(store->IsPersistent());
        const int level = store->GetInt(Quarro::LevelsManager::levelIndexKey, -1);
        const int coins = store->GetInt(Quarro::CoinManager::CoinKey, -1);
        const int completed = level - kStartLevel;
        EXPECT_GE(completed, 0);
        EXPECT_LE(completed, kLevels);
        EXPECT_EQ(coins - kStartCoins, completed * reward) << "level " << level << ", coins " << coins;
        (coins - kStartCoins == completed * reward ? (completed > 0 ? kept : lost) : partial)++;
        const std::string compositionKey = std::to_string(kStartLevel + 1) + "LvlObstacles";
        if (store->HasKey(compositionKey)) {
            EXPECT_TRUE(IsComposition(store->GetString(compositionKey)));
        }
        EXPECT_FALSE(HasDamagedCopy(dir));
    }
    RecordProperty("io_points", static_cast<int>(points));
    std::printf("crash injection: %ld kill points, %d with completions kept, %d with none yet, %d partial\n",
                points, kept, lost, partial);
}

}  // namespace
}  // namespace gametest
