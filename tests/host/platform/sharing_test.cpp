/*
 * Exercises screenshot saving, share tracing, the choice of the pictures folder and file URLs
 * against a temporary folder. The fixture puts a fake capture in place of a real frame, then
 * checks the result through the returned path, the folder's listing and the log. Trace lines
 * arrive through a sink that appends to one list shared by the fixture's tests, so SetUp empties
 * the list before installing the sink and TearDown removes the sink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/platform/desktop_sharing.h"
#include "host/platform/platform_trace.h"
#include "host/platform/scoped_environment.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// Global because the sink is given as a plain function, which can carry no state of its own.
std::vector<std::string> traced;

// Copies the text, so the line need not outlive the call.
void Collect(std::string_view line) {
    traced.emplace_back(line);
}

// Directory iteration has no fixed order, so the names are sorted to allow comparison with a
// literal list. A missing folder throws.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DesktopSharingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests provoke errors on purpose, so the echo is off. Clearing the log makes the
        // counts start from nothing.
        Log::SetEcho(false);
        Log::Clear();
        traced.clear();
        SetPlatformTraceSink(&Collect);
        std::filesystem::create_directory(data_);
    }
    void TearDown() override {
        // The sink outlives the fixture unless it is taken out here, and later tests would go on
        // adding lines.
        SetPlatformTraceSink(nullptr);
        Log::SetEcho(true);
    }

    // A capture that writes `bytes`, or fails when they are empty.
    void CaptureWrites(std::string bytes) {
        // The bytes are captured by value because the capture runs after this function has
        // returned.
        sharing_.SetCapture([bytes](const std::filesystem::path& file, std::string& error) {
            if (bytes.empty()) {
                error = "no frame";
                return false;
            }
            WriteFile(file, bytes);
            return true;
        });
    }

    // The order of these three members matters: the data path is built from the root, and the
    // sharing object from the data path.
    TempDir root_;
    std::filesystem::path data_ = root_.Path() / "data";
    DesktopSharing sharing_{data_};
};

TEST(PlainFileName, AcceptsOnlyANameDirectlyInTheFolder) {
    for (const char* name : {"screenshot", "shot-2 (1)", "a.b"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char* name : {"", "..", "../screenshot", "a/b", "/tmp/x", "a\\b", "a..b"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // The explicit length keeps the zero byte in the name. A plain C string would end there and
    // only "a" would be tested.
    EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));
}

TEST_F(DesktopSharingTest, RefusesANameThatLeavesTheDataFolder) {
    CaptureWrites("png");
    EXPECT_EQ(sharing_.SaveScreenshot("../screenshot"), std::filesystem::path());
    EXPECT_EQ(Log::Count(LogLevel::Error, "refused screenshot name \"../screenshot\""), 1);
    EXPECT_TRUE(FilesIn(data_).empty());
    // The refused name points one level up, so the parent folder is checked as well.
    EXPECT_EQ(FilesIn(root_.Path()), std::vector<std::string>{"data"});
}

TEST_F(DesktopSharingTest, HeadlessReturnsThePathAndWritesNoPicture) {
    // No capture has been set, which is what makes this run headless.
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
    // The full listing would also show a temporary file left beside the picture.
    EXPECT_EQ(FilesIn(data_), std::vector<std::string>{"screenshot.png"});
}

TEST_F(DesktopSharingTest, FailedCaptureIsLoggedAndRemovesTheOldPicture) {
    CaptureWrites("old");
    const auto path = sharing_.SaveScreenshot("screenshot");
    CaptureWrites("");
    // A failed capture still returns the usual path, so only the log and the absent file tell the
    // failure.
    EXPECT_EQ(sharing_.SaveScreenshot("screenshot"), path);
    EXPECT_EQ(Log::Count(LogLevel::Error, "cannot write the screenshot " + path.string() + ": no frame"), 1);
    EXPECT_TRUE(FilesIn(data_).empty());  // the old picture is not shared as the new one
}

TEST_F(DesktopSharingTest, ShareIsTracedAsOneLineInCallOrder) {
    const auto path = data_ / "screenshot.png";
    sharing_.Share(path, "Can you beat level 3?", "");
    sharing_.Share(path, "two\nlines", "Quarro");
    // A line break in the text is written as a backslash and an n, which keeps each share on one
    // line. An empty last argument still leaves its bar.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "platform share " + path.string() + " | Can you beat level 3? | ",
                          "platform share " + path.string() + " | two\\nlines | Quarro",
                      }));
    SetPlatformTraceSink(nullptr);
    sharing_.Share(path, "untraced", "");
    EXPECT_EQ(traced.size(), 2u);
}

// A player's shares: each one a picture of its own, dated, in the pictures folder's Quarro folder.
TEST_F(DesktopSharingTest, InThePicturesFolderEachShareKeepsAPictureOfItsOwn) {
    const auto pictures = root_.Path() / "Pictures" / "Quarro";
    DesktopSharing sharing(data_, pictures);
    std::vector<std::filesystem::path> paths;
    for (const char* bytes : {"one", "two", "three"}) {
        // Capturing the pointer is enough here, since string literals live as long as the program.
        sharing.SetCapture([bytes](const std::filesystem::path& file, std::string&) {
            WriteFile(file, bytes);
            return true;
        });
        paths.push_back(sharing.SaveScreenshot("screenshot"));
    }
    // The optional number before ".png" allows for saves within the same second, which this quick
    // loop can produce.
    const std::regex dated(R"(screenshot-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d(-\d+)?\.png)");
    for (const auto& path : paths) {
        EXPECT_EQ(path.parent_path(), pictures);
        EXPECT_TRUE(std::regex_match(path.filename().string(), dated)) << path;
    }
    EXPECT_EQ(ReadFile(paths[0]), "one");
    EXPECT_EQ(ReadFile(paths[2]), "three");
    EXPECT_EQ(FilesIn(pictures).size(), 3u) << "none replaced";
    EXPECT_TRUE(FilesIn(data_).empty());
}

TEST(PicturesFolderTest, FromTheEnvironmentTheUserDirsFileOrHome) {
    TempDir home;
    test_support::ScopedEnvironment env;
    env.Set("HOME", home.Path().string());
    // Values from the machine running the test would otherwise decide the answer.
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(PicturesFolder(), home.Path() / "Pictures") << "no user-dirs file";
    std::filesystem::create_directories(home.Path() / ".config");
    WriteFile(home.Path() / ".config" / "user-dirs.dirs",
              "# written by "
              "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // $HOME is expanded, and the desktop entry before it is passed over.
    EXPECT_EQ(PicturesFolder(), home.Path() / "Bilder");
    WriteFile(home.Path() / "dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
    env.Set("XDG_CONFIG_HOME", home.Path().string());
    // The configuration folder is now the home folder itself, so the file is looked for there and
    // the one in .config no longer counts.
    std::filesystem::rename(home.Path() / "dirs", home.Path() / "user-dirs.dirs");
    EXPECT_EQ(PicturesFolder(), std::filesystem::path("/srv/shots")) << "XDG_CONFIG_HOME's file";
    // The variable wins over the file, which still names /srv/shots.
    env.Set("XDG_PICTURES_DIR", "/media/pictures");
    EXPECT_EQ(PicturesFolder(), std::filesystem::path("/media/pictures"));
    env.Set("XDG_PICTURES_DIR", "relative/pictures");
    EXPECT_EQ(PicturesFolder(), std::filesystem::path("/srv/shots")) << "a relative value is not a folder";
}

TEST(PlatformTrace, JoinsArgumentsWithBars) {
    EXPECT_EQ(PlatformTraceLine("open-url", {"https://example.org"}),
              "platform open-url https://example.org");
    // An empty argument keeps its place, leaving two blanks between the bars.
    EXPECT_EQ(PlatformTraceLine("notify", {"Title", "", "08:00"}), "platform notify Title |  | 08:00");
    EXPECT_EQ(PlatformTraceLine("sound", {}), "platform sound");
}

TEST(FileUrlTest, PercentEncodesAllButUnreservedCharacters) {
    EXPECT_EQ(FileUrl("/home/ana/.local/share/quarro/screenshot.png"),
              "file:///home/ana/.local/share/quarro/screenshot.png");
    // Encoding goes byte by byte: "ç" is C3 A7 in UTF-8 and gives two escapes. Slashes stay, while
    // "#" and "?" would otherwise start a fragment or a query.
    EXPECT_EQ(FileUrl("/tmp/my shots/ç#1?.png"), "file:///tmp/my%20shots/%C3%A7%231%3F.png");
}

}  // namespace
}  // namespace host
