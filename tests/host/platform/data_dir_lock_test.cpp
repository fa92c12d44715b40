/*
 * Takes the lock on temporary folders and checks the three states it reports: held, busy while
 * another holder lives, and unavailable when the path cannot contain a lock file.
 */
#include "host/platform/data_dir_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/core/log.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using test_support::TempDir;

TEST(DataDirLockTest, OneHolderPerFolderUntilItEnds) {
    TempDir first, second;
    // The optional lets reset() end this lock in mid-test; the unnamed locks below end with their
    // own statements.
    std::optional<DataDirLock> holder(std::in_place, first.Path());
    EXPECT_EQ(holder->GetState(), DataDirLock::State::Held);
    EXPECT_EQ(DataDirLock(first.Path()).GetState(), DataDirLock::State::Busy);
    EXPECT_EQ(DataDirLock(second.Path()).GetState(), DataDirLock::State::Held);
    holder.reset();
    EXPECT_EQ(DataDirLock(first.Path()).GetState(), DataDirLock::State::Held);
}

TEST(DataDirLockTest, AFolderWithoutRoomForTheLockIsNotLockedAndSaysSo) {
    TempDir dir;
    // A regular file stands where the folder should be, so nothing can be created beneath it.
    test_support::WriteFile(dir.Path() / "plain-file", "not a folder");
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_EQ(DataDirLock(dir.Path() / "plain-file").GetState(), DataDirLock::State::Unavailable);
    EXPECT_EQ(Log::Count(LogLevel::Warning, DataDirLock::kFileName), 1);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace host
