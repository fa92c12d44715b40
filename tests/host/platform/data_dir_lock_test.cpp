#include "host/platform/data_dir_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/core/folder_remade.h"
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

// A folder deleted while the game runs loses its lock file; when the save file's writer makes the
// folder again, the lock is made and taken again, so a second game on the folder still finds it held.
TEST(DataDirLockTest, AFolderMadeAgainIsLockedAgain) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "quarro";
    std::filesystem::create_directories(folder);
    DataDirLock holder(folder);
    ASSERT_EQ(holder.GetState(), DataDirLock::State::Held);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Log::SetEcho(false);
    FolderRemade::Announce(dir.Path() / "other");
    EXPECT_EQ(DataDirLock(folder).GetState(), DataDirLock::State::Held) << "the lock went with the folder";
    std::filesystem::remove(folder / DataDirLock::kFileName);
    FolderRemade::Announce(folder.string() + "/");
    Log::SetEcho(true);
    EXPECT_EQ(DataDirLock(folder).GetState(), DataDirLock::State::Busy);
    EXPECT_TRUE(std::filesystem::exists(folder / DataDirLock::kFileName));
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
