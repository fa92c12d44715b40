/*
 * Sets a save file aside beside itself, by rename or by copy, together with the files SQLite keeps
 * next to it. Each public function first picks a name that is free, then deals with the main file,
 * then with its companions under matching suffixes. The first step that fails is logged and ends
 * the call with nothing; the steps before it are not undone.
 */
#include "host/store/damaged_file.h"

#include <array>
#include <ctime>
#include <string>
#include <system_error>

#include "host/core/log.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";
// The rollback journal too: left behind, it would be rolled back into the fresh file.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// += extends the file name itself, where / would start a new path component: "a.db" with "-wal"
// gives "a.db-wal".
std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Looks at a link itself, not its target, so a dangling symlink still counts as a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A second damage within the same second must not overwrite the first one's copy.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view tag = ".damaged-") {
    const std::string base = std::string(tag) + LocalTimestamp();
    for (int attempt = 1;; ++attempt) {
        const auto candidate = WithSuffix(file, attempt == 1 ? base : base + "-" + std::to_string(attempt));
        bool taken = Exists(candidate);
        // A stray "-wal" or "-journal" beside the chosen name would be read by SQLite as belonging
        // to the copy, so their names must be free too.
        for (const char* companion : kCompanions) taken = taken || Exists(WithSuffix(candidate, companion));
        if (!taken) return candidate;
    }
}

bool MoveLogged(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        Log::Error(kModule, "cannot move " + from.string() + " to " + to.string() + ": " + error.message());
    }
    return !error;
}

bool CopyLogged(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // Without an overwrite option, copy_file fails when the target exists instead of replacing it.
    std::filesystem::copy_file(from, to, error);
    if (error) {
        Log::Error(kModule, "cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
    }
    return !error;
}

}  // namespace

// The main file is copied before the log moves, so a failed copy leaves the log where it was. A
// "-journal" is not touched here.
std::optional<std::filesystem::path> MoveLogAside(const std::filesystem::path& file) {
    const auto aside = FreeAsideName(file);
    if (!CopyLogged(file, aside)) return std::nullopt;
    for (const char* companion : {"-wal", "-shm"}) {
        const auto from = WithSuffix(file, companion);
        if (Exists(from) && !MoveLogged(from, WithSuffix(aside, companion))) return std::nullopt;
    }
    return aside;
}

std::optional<std::filesystem::path> CopyWithLog(const std::filesystem::path& file) {
    const auto copy = FreeAsideName(file, ".cut-log-");
    // The log must exist: failing to copy it fails the whole call. The "-shm" is left out because
    // SQLite can rebuild that index from the log.
    if (!CopyLogged(file, copy) || !CopyLogged(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal")))
        return std::nullopt;
    return copy;
}

std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file) {
    const auto aside = FreeAsideName(file);
    // The main file goes first: if it cannot be moved, its journals are still beside it.
    if (!MoveLogged(file, aside)) return std::nullopt;
    // A journal left behind would be replayed into the fresh file, so failing to move one is failing.
    for (const char* companion : kCompanions) {
        const auto from = WithSuffix(file, companion);
        if (Exists(from) && !MoveLogged(from, WithSuffix(aside, companion))) return std::nullopt;
    }
    return aside;
}

}  // namespace host
