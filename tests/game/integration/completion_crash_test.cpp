// Kill -9 at every write and sync of the save file while the bot completes levels, then reopen: each
// completion is kept whole (counter and reward) or lost whole, and every value is an old or a new one.
// The same again after the first completion's commit failed (the file held by another program, a full
// disk) and was tried again: no later write is ever in the file without it.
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

#include "game/app/game_session.h"
#include "game/app/play_counters.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/coin_manager.h"
#include "game/flow/levels_manager.h"
#include "host/core/log.h"
#include "host/store/sqlite_store.h"
#include "support/io_point_vfs.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

long g_points = 0;      // writes and syncs seen so far in this process
long g_killBefore = 0;  // 0: never
bool g_counting = true;

void InstallCrashingVfs(long killBefore, bool counting = true) {
    g_points = 0;
    g_killBefore = killBefore;
    g_counting = counting;
    test_support::IoPointVfs::Install([](test_support::IoKind, const std::string&) {
        if (g_counting && ++g_points == g_killBefore) raise(SIGKILL);
    });
}

// What keeps the first completion's commit out of the file until the bot is well into the next level.
enum class Blocker { None, Busy, Full };

// ---- the game in a child process ----

constexpr int kStartLevel =
    4;  // the last authored level, then the first random one (its composition is stored)
constexpr int kStartCoins = 400;
constexpr int kLevels = 2;
constexpr int kMaxFrames = 2 * 60 * 120;

// Frames the first completion's commit stays blocked for after it was made (a few tries of the writer).
constexpr int kBlockedFrames = 90;

// Plays kLevels levels with the bot on `dataDir`; writes "<io points> <reward>" to `report` when it
// gets to the end. Never returns. With a blocker, I/O points are counted (and the kill comes) only once
// it is gone.
[[noreturn]] void PlayInChild(const fs::path& dataDir, long killBefore, const fs::path& report,
                              Blocker blocker = Blocker::None) {
    int code = 3;
    int reward = 0;
    try {
        host::Log::SetEcho(false);
        InstallCrashingVfs(killBefore, blocker == Blocker::None);
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = dataDir});
        sqlite3* other = nullptr;
        if (blocker == Blocker::Busy) {
            sqlite3_open((dataDir / host::SqliteStore::kFileName).c_str(), &other);
            sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
        if (blocker == Blocker::Full) test_support::IoPointVfs::FailWrites(SQLITE_FULL);
        Quarro::PlayCounters counters(session.Engine());
        Quarro::AutoplayBot bot;
        int blockedUntil = -1;
        for (int frame = 0; frame < kMaxFrames && counters.LevelsCompleted() < kLevels; ++frame) {
            bot.Play(session.Engine());
            session.Frame();
            if (blocker == Blocker::None || g_counting) continue;
            if (blockedUntil < 0 && counters.LevelsCompleted() == 1) blockedUntil = frame + kBlockedFrames;
            if (frame == blockedUntil) {
                if (other) sqlite3_close(other);  // rolls its transaction back
                test_support::IoPointVfs::FailWrites(0);
                g_counting = true;
            }
        }
        if (counters.LevelsCompleted() == kLevels) code = 0;
        reward = Quarro::CoinManager::GetLevelReward();
    } catch (...) {
        code = 4;
    }
    std::ofstream(report) << g_points << " " << reward << "\n";
    _exit(code);
}

struct ChildEnd {
    bool killed = false;
    int exitCode = -1;
};

ChildEnd RunChild(const fs::path& dataDir, long killBefore, const fs::path& report,
                  Blocker blocker = Blocker::None) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) PlayInChild(dataDir, killBefore, report, blocker);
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
        // The writer thread may put writes queued together into one commit, so a run can reach fewer
        // I/O points than the clean one; a run that ends before point n has played to its end.
        ASSERT_TRUE(killed.killed || killed.exitCode == 0) << "exit code " << killed.exitCode;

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

class BlockedCompletionCrash : public CompletionCrash, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedCompletionCrash, NoLaterWriteIsInTheFileWithoutTheBlockedCompletion) {
    const fs::path report = root_ / "report";
    const fs::path clean = root_ / "clean";
    Seed(clean);
    ASSERT_EQ(RunChild(clean, 0, report, GetParam()).exitCode, 0) << "the bot did not complete the levels";
    long points = 0;
    int reward = 0;
    std::ifstream(report) >> points >> reward;
    ASSERT_GT(points, 2) << "writes after the blocker went";
    {
        auto store = host::SqliteStore::Open(clean);
        EXPECT_EQ(store->GetInt(Quarro::LevelsManager::levelIndexKey, -1), kStartLevel + kLevels);
        EXPECT_EQ(store->GetInt(Quarro::CoinManager::CoinKey, -1), kStartCoins + kLevels * reward);
    }
    // The next level's composition is stored once, after the first completion, while the commit is
    // blocked: it must reach the file, and never without that completion.
    const std::string compositionKey = std::to_string(kStartLevel + 1) + "LvlObstacles";
    EXPECT_TRUE(host::SqliteStore::Open(clean)->HasKey(compositionKey)) << "a blocked write was lost";
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed before I/O point " + std::to_string(n) + " of " + std::to_string(points) +
                     " after the blocker went");
        const fs::path dir = root_ / ("kill-" + std::to_string(n));
        Seed(dir);
        const ChildEnd killed = RunChild(dir, n, report, GetParam());
        ASSERT_TRUE(killed.killed || killed.exitCode == 0) << "exit code " << killed.exitCode;
        host::Log::SetEcho(false);
        auto store = host::SqliteStore::Open(dir);
        host::Log::SetEcho(true);
        const int level = store->GetInt(Quarro::LevelsManager::levelIndexKey, -1);
        const int coins = store->GetInt(Quarro::CoinManager::CoinKey, -1);
        EXPECT_EQ(coins - kStartCoins, (level - kStartLevel) * reward)
            << "level " << level << ", coins " << coins;
        // Each write is in only with those made before it.
        if (store->HasKey(compositionKey)) {
            EXPECT_GT(level, kStartLevel) << "the composition without the completion before it";
        }
        if (level == kStartLevel + kLevels) {
            EXPECT_TRUE(store->HasKey(compositionKey)) << "the second completion without the composition";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blockers, BlockedCompletionCrash, ::testing::Values(Blocker::Busy, Blocker::Full),
                         [](const auto& info) { return info.param == Blocker::Busy ? "Busy" : "Full"; });

}  // namespace
}  // namespace gametest
