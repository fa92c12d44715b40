// Kill -9 at every write and sync of the save file after a daily claim: the claim (its reward, its day,
// its unlock time) and the reminders it books are in the file together or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/daily/daily.h"
#include "game/daily/daily_fixture.h"
#include "host/store/sqlite_store.h"
#include "support/io_point_vfs.h"

namespace {

using Quarro::UI::Daily;

long g_points = 0;
long g_killBefore = 0;
bool g_counting = false;

class ClaimCrash : public quarro_test::DailySession {
  protected:
    // Claims on a fresh game, killed before the n-th I/O point after the click (0: never); writes the
    // number of points seen to `report` when it gets to the end. Never returns.
    [[noreturn]] void ClaimInChild(long killBefore, const std::filesystem::path& report) {
        host::Log::SetEcho(false);
        g_killBefore = killBefore;
        test_support::IoPointVfs::Install([](test_support::IoKind, const std::string&) {
            if (g_counting && ++g_points == g_killBefore) raise(SIGKILL);
        });
        Launch(Local(2026, 6, 1, 14));
        Click("DailyButton");
        Frames(1);
        g_counting = true;
        Click("ClaimButton");
        Frames(30);
        session_.reset();
        std::ofstream(report) << g_points << "\n";
        _exit(0);
    }
    bool RunChild(long killBefore, const std::filesystem::path& report) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) ClaimInChild(killBefore, report);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    int Reminders() {
        sqlite3* db = nullptr;
        sqlite3_open((dataDir_ / "save.db").c_str(), &db);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM notifications", -1, &count, nullptr);
        const int n = count && sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        sqlite3_close(db);
        return n;
    }
};

TEST_F(ClaimCrash, AClaimsRemindersAreInTheFileExactlyWhenTheClaimIs) {
    const std::filesystem::path report = dataDir_.parent_path() / (dataDir_.filename().string() + ".report");
    ASSERT_FALSE(RunChild(0, report));
    long points = 0;
    std::ifstream(report) >> points;
    std::filesystem::remove(report);
    ASSERT_GT(points, 1);
    for (long n = 1; n <= points + 1; ++n) {
        SCOPED_TRACE("killed before I/O point " + std::to_string(n) + " of " + std::to_string(points));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        RunChild(n, report);
        host::Log::SetEcho(false);
        const int day = host::SqliteStore::Open(dataDir_)->GetInt(Daily::KEY_DAY, -1);
        host::Log::SetEcho(true);
        const int reminders = Reminders();
        EXPECT_TRUE((day == 1 && reminders == 5) || (day <= 0 && reminders == 0))
            << "day " << day << ", reminders " << reminders;
    }
    std::filesystem::remove(report);
}

}  // namespace
