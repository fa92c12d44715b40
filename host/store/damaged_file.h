// Keeping a damaged save file: it is renamed aside with its journal files, never deleted.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// Renames `file` (and its -wal/-shm companions) to `<file>.damaged-<local timestamp>` beside it.
// Returns the new path of the main file, or nothing (logged) when it could not be moved.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file);

// For a write-ahead log that does not belong to `file`: copies `file` to
// `<file>.damaged-<local timestamp>` and moves the log and its index beside the copy, so that `file`
// opens without them. Returns the copy's path, or nothing (logged).
std::optional<std::filesystem::path> MoveLogAside(const std::filesystem::path& file);

// For a log SQLite will cut short: copies `file` and its log, as found, to `<file>.cut-log-<local
// timestamp>` (and -wal), leaving both in place. Returns the copy's path, or nothing (logged).
std::optional<std::filesystem::path> CopyWithLog(const std::filesystem::path& file);

}  // namespace host
