/*
 * Settles the folder for persistent data and creates it. A given override wins; otherwise the
 * search goes from the XDG variable to the home folder and last to the temporary folder, moving on
 * only when a step gave nothing usable.
 */
#include "host/platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "host/core/log.h"

namespace host {
namespace {

constexpr std::string_view kModule = "platform";
constexpr const char* kAppFolder = "quarro";

std::optional<std::filesystem::path> Environment(const char* name) {
    // An empty variable counts as unset, so callers never build a path from an empty value.
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> AccountHome() {
    if (auto home = Environment("HOME")) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero result alone does not mean the user has an entry: found stays null when there is
    // none.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid and to be ignored.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / kAppFolder;
    if (auto home = AccountHome()) return *home / ".local" / "share" / kAppFolder;
    auto fallback = std::filesystem::temp_directory_path() / kAppFolder;
    Log::Warning(kModule, "no home folder known; keeping data in " + fallback.string());
    return fallback;
}

}  // namespace

std::filesystem::path ResolveDataDir(std::optional<std::filesystem::path> override) {
    std::error_code error;
    std::filesystem::path dir = override ? std::filesystem::absolute(*override, error) : DefaultDataDir();
    // Without an absolute form the override is used as given; create_directories then sets error
    // afresh.
    if (error) dir = *override;
    std::filesystem::create_directories(dir, error);
    if (error) Log::Error(kModule, "cannot create data folder " + dir.string() + ": " + error.message());
    return dir;
}

}  // namespace host
