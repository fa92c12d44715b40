// The start screen and the in-game display say so while the game cannot save, and stop once it can.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/session_fixture.h"
#include "game/ui/save_notice.h"
#include "host/core/log.h"
#include "host/platform/localization.h"

namespace {

class SaveNoticeTest : public quarro_test::SessionTest {
  protected:
    // Frames until the notice under `screen` shows `text`, for at most a few seconds of a loaded machine.
    bool FramesUntil(const std::string& screen, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            if (TextOf("Canvas/" + screen + "/SaveNotice") == text) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(SaveNoticeTest, ShownWhileCommitsWaitAndGoneWhenTheyAreIn) {
    host::Log::SetEcho(false);
    Start();
    Frames(3);
    EXPECT_EQ(TextOf("Canvas/Start/SaveNotice"), "");
    const std::string notice = host::Localization::Get().GetText(Quarro::SaveNotice::RetryingKey);
    ASSERT_FALSE(notice.empty());

    // Another program holds the save file's write lock.
    sqlite3* other = nullptr;
    sqlite3_open((dataDir_ / "save.db").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    session_->Store().SetInt("SOUND_CONF", 0);
    EXPECT_TRUE(FramesUntil("Start", notice));
    Tap();
    EXPECT_TRUE(FramesUntil("Game", notice)) << "the in-game display says it too";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(FramesUntil("Game", ""));
    EXPECT_TRUE(session_->FinishSaving());
    host::Log::SetEcho(true);
}

// A data folder where no save file can be made: the whole run says that progress will not be saved.
TEST_F(SaveNoticeTest, AFolderThatTakesNoSaveFileIsSaidForTheWholeRun) {
    host::Log::SetEcho(false);
    const std::filesystem::path plain = dataDir_ / "plain-file";
    std::ofstream(plain) << "not a folder";
    dataDir_ = plain / "quarro";
    Start();
    Frames(3);
    const std::string notice = host::Localization::Get().GetText(Quarro::SaveNotice::NotKeptKey);
    EXPECT_EQ(notice, "Progress will not be saved");
    EXPECT_EQ(TextOf("Canvas/Start/SaveNotice"), notice);
    Tap();
    EXPECT_EQ(TextOf("Canvas/Game/SaveNotice"), notice);
    session_.reset();
    dataDir_ = plain.parent_path();  // removed after the test
    host::Log::SetEcho(true);
}

}  // namespace
