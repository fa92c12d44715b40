/*
 * Saves screenshots through a replaceable capture function and shares them, watching the folder,
 * the log and the platform trace. A name is checked first, then the capture writes the picture,
 * and sharing reports one trace line per call. The trace goes to a process-wide sink, so the
 * fixture installs its own and removes it afterwards. The plain helpers for names, trace lines and
 * file URLs are checked on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/platform/desktop_sharing.h"
#include "host/platform/platform_trace.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

std::vector<std::string> traced;

void Collect(std::string_view line) {
    // The view is copied into a string, so the line outlives the call.
    traced.emplace_back(line);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before being compared.
    std::sort(names.begin(), names.end());
    return names;
}

class DesktopSharingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        traced.clear();
        SetPlatformTraceSink(&Collect);
        // The data folder sits one level below the temporary root, so a file that escapes it would
        // show up in the root.
        std::filesystem::create_directory(data_);
    }
    void TearDown() override {
        SetPlatformTraceSink(nullptr);
        Log::SetEcho(true);
    }

    // A capture that writes `bytes`, or fails when they are empty.
    void CaptureWrites(std::string bytes) {
        // The bytes are captured by value because the function is kept and runs after this call
        // has returned.
        sharing_.SetCapture([bytes](const std::filesystem::path& file, std::string& error) {
            if (bytes.empty()) {
                error = "no frame";
                return false;
            }
            WriteFile(file, bytes);
            return true;
        });
    }

    TempDir root_;
    // Members are built in declaration order: this path needs root_, and sharing_ needs this path.
    std::filesystem::path data_ = root_.Path() / "data";
    DesktopSharing sharing_{data_};
};

TEST(PlainFileName, AcceptsOnlyANameDirectlyInTheFolder) {
    for (const char* name : {"screenshot", "shot-2 (1)", "a.b"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Both kinds of slash are refused on every platform, and so is ".." anywhere, even inside
    // "a..b".
    for (const char* name : {"", "..", "../screenshot", "a/b", "/tmp/x", "a\\b", "a..b"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // The length of 3 keeps the nul in the view; built from the bare literal it would stop at "a",
    // an acceptable name.
    EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));
}

TEST_F(DesktopSharingTest, RefusesANameThatLeavesTheDataFolder) {
    CaptureWrites("png");
    // A refused name gives an empty path, and the capture must not run.
    EXPECT_EQ(sharing_.SaveScreenshot("../screenshot"), std::filesystem::path());
    EXPECT_EQ(Log::Count(LogLevel::Error, "refused screenshot name \"../screenshot\""), 1);
    EXPECT_TRUE(FilesIn(data_).empty());
    EXPECT_EQ(FilesIn(root_.Path()), std::vector<std::string>{"data"});
}

TEST_F(DesktopSharingTest, HeadlessReturnsThePathAndWritesNoPicture) {
    // No capture is set here, so the path is returned although no file exists at it.
    const auto path = sharing_.SaveScreenshot("screenshot");
    EXPECT_EQ(path, data_ / "screenshot.png");
    EXPECT_TRUE(FilesIn(data_).empty());
}

TEST_F(DesktopSharingTest, CaptureReplacesTheLastPictureAndLeavesNoPartialFile) {
    CaptureWrites("first");
    const auto path = sharing_.SaveScreenshot("screenshot");
    EXPECT_EQ(path, data_ / "screenshot.png");
    CaptureWrites("second");
    EXPECT_EQ(sharing_.SaveScreenshot("screenshot"), path);
    EXPECT_EQ(ReadFile(path), "second");
    // Nothing but the final name may remain, so any temporary file used along the way must be
    // gone.
    EXPECT_EQ(FilesIn(data_), std::vector<std::string>{"screenshot.png"});
}

TEST_F(DesktopSharingTest, FailedCaptureIsLoggedAndRemovesTheOldPicture) {
    CaptureWrites("old");
    const auto path = sharing_.SaveScreenshot("screenshot");
    CaptureWrites("");
    // The path comes back even when the capture fails, so a nonempty path does not prove that a
    // picture exists.
    EXPECT_EQ(sharing_.SaveScreenshot("screenshot"), path);
    EXPECT_EQ(Log::Count(LogLevel::Error, "cannot write the screenshot " + path.string() + ": no frame"), 1);
    EXPECT_TRUE(FilesIn(data_).empty());  // the old picture is not shared as the new one
}

TEST_F(DesktopSharingTest, ShareIsTracedAsOneLineInCallOrder) {
    const auto path = data_ / "screenshot.png";
    sharing_.Share(path, "Can you beat level 3?", "");
    sharing_.Share(path, "two\nlines", "Quarro");
    // An empty last argument still leaves its bar and space, and a line break is written as a
    // backslash and "n" to keep one call on one line.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "platform share " + path.string() + " | Can you beat level 3? | ",
                          "platform share " + path.string() + " | two\\nlines | Quarro",
                      }));
    SetPlatformTraceSink(nullptr);
    sharing_.Share(path, "untraced", "");
    // Still the two earlier lines: with no sink, the third call is not collected.
    EXPECT_EQ(traced.size(), 2u);
}

TEST(PlatformTrace, JoinsArgumentsWithBars) {
    EXPECT_EQ(PlatformTraceLine("open-url", {"https://example.org"}),
              "platform open-url https://example.org");
    EXPECT_EQ(PlatformTraceLine("notify", {"Title", "", "08:00"}), "platform notify Title |  | 08:00");
    EXPECT_EQ(PlatformTraceLine("sound", {}), "platform sound");
}

TEST(FileUrlTest, PercentEncodesAllButUnreservedCharacters) {
    EXPECT_EQ(FileUrl("/home/ana/.local/share/quarro/screenshot.png"),
              "file:///home/ana/.local/share/quarro/screenshot.png");
    // Slashes stay, while "ç" becomes its two UTF-8 bytes, C3 and A7. Left bare, "#" and "?" would
    // start a fragment or a query and cut the path short.
    EXPECT_EQ(FileUrl("/tmp/my shots/ç#1?.png"), "file:///tmp/my%20shots/%C3%A7%231%3F.png");
}

}  // namespace
}  // namespace host
