/*
 * Resolves the data folder from an explicit option and the environment, and checks both the
 * returned path and what appears on disk. Paths lie under a temporary folder, and the environment
 * is put back after each case, so the user's real data is untouched.
 */
#include "host/platform/data_dir.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/platform/scoped_environment.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnvironment;
using test_support::TempDir;

TEST(DataDirTest, ChoosesAndCreatesTheFolder) {
    TempDir temp;
    const fs::path root = temp.Path();
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    // None of the expected folders exists yet, and some lack several parents, so each case also
    // needs the missing levels created.
    const Case cases[] = {
        {"option wins", root / "custom" / "nested", (root / "xdg").string(), root / "custom" / "nested"},
        {"XDG_DATA_HOME", std::nullopt, (root / "xdg").string(), root / "xdg" / "quarro"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, root / "home" / ".local" / "share" / "quarro"},
        {"empty XDG_DATA_HOME", std::nullopt, "", root / "home" / ".local" / "share" / "quarro"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/data",
         root / "home" / ".local" / "share" / "quarro"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.Set("HOME", (root / "home").string());
        // nullopt removes the variable while "" sets it to nothing; both cases must reach the same
        // fallback under HOME.
        environment.Set("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(ResolveDataDir(c.override), c.expected) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

TEST(DataDirTest, FolderThatCannotBeMadeIsLoggedAndStillReturned) {
    TempDir temp;
    // The unnamed stream closes at the end of the statement, leaving a regular file that no folder
    // can be made under.
    std::ofstream(temp.Path() / "file") << "x";
    Log::SetEcho(false);
    Log::Clear();
    const fs::path wanted = temp.Path() / "file" / "quarro";
    EXPECT_EQ(ResolveDataDir(wanted), wanted);
    EXPECT_EQ(Log::Count(LogLevel::Error, wanted.string()), 1);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace host
