/*
 * Runs the recording folder against real files under the system's temporary directory. Each test
 * gets a directory of its own, fills it with session files of chosen size and age, and then reads
 * back which sessions are still listed. Age comes from the files' modification times, so the tests
 * need no waiting. What is checked is the pruning by count and by total size, and the choice of a
 * free name for a new session.
 */
#include "host/app/recording_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class RecordingFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quarro-recordings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since old sessions
        // would change the pruning.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "recordings");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A recording of `bytes` (sparse: nothing is written), `age` minutes old.
    fs::path Make(const std::string& name, std::uintmax_t bytes, int age) {
        const fs::path path = dir_ / "recordings" / name;
        // The file must exist before it can be resized, and its time is set last because writing
        // and resizing would renew it.
        std::ofstream(path).put('#');
        fs::resize_file(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
        return path;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const fs::path& p : host::RecordingFolder(dir_).Sessions())
            names.push_back(p.filename().string());
        return names;
    }

    fs::path dir_;
};

TEST_F(RecordingFolderTest, ANewSessionLeavesRoomForItselfAmongTheNewestAndTouchesNothingElse) {
    for (int i = 0; i < 12; ++i) Make("session-" + std::to_string(100 + i) + ".txt", 10, 100 - i);
    Make("notes.txt", 10, 500);  // not a recording
    host::RecordingFolder folder(dir_);
    // Of the twelve files, 100 is the oldest at 100 minutes and 111 the newest at 89. Nine stay,
    // so the coming session is the tenth; its file does not exist yet, so Names() does not list
    // it.
    const fs::path next = folder.NewSession(std::chrono::system_clock::now());
    EXPECT_EQ(next.parent_path(), dir_ / "recordings");
    EXPECT_TRUE(next.filename().string().starts_with("session-"));
    const std::vector<std::string> expected = {"session-103.txt", "session-104.txt", "session-105.txt",
                                               "session-106.txt", "session-107.txt", "session-108.txt",
                                               "session-109.txt", "session-110.txt", "session-111.txt"};
    EXPECT_EQ(Names(), expected);
    EXPECT_TRUE(fs::exists(dir_ / "recordings" / "notes.txt"));
}

TEST_F(RecordingFolderTest, TheSizeBoundRemovesTheOldestButNeverTheRunningSession) {
    Make("session-1.txt", 9'000'000, 30);
    Make("session-2.txt", 9'000'000, 20);
    Make("session-3.txt", 1'000'000, 10);
    const fs::path running = Make("session-4.txt", 25'000'000, 0);
    // The running session's 25 MB count towards the total, so even the 1 MB session has to go,
    // though 9 MB alone are kept further down.
    host::RecordingFolder(dir_).Prune(host::RecordingFolder::KeptSessions, running);
    EXPECT_EQ(Names(), std::vector<std::string>{"session-4.txt"});

    Make("session-5.txt", 9'000'000, 0);
    fs::remove(running);
    host::RecordingFolder(dir_).Prune(host::RecordingFolder::KeptSessions);
    EXPECT_EQ(Names(), std::vector<std::string>{"session-5.txt"});
}

TEST_F(RecordingFolderTest, TwoSessionsInTheSameSecondGetTwoFiles) {
    host::RecordingFolder folder(dir_);
    const auto now = std::chrono::system_clock::now();
    const fs::path first = folder.NewSession(now);
    // NewSession only chooses a path. Writing the file is what makes the name taken, so that the
    // second call has to add a suffix.
    std::ofstream(first) << "0 up\n";
    const fs::path second = folder.NewSession(now);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.filename().string().ends_with("-2.txt")) << second;
}

}  // namespace
