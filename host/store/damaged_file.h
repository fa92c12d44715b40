// Keeping a damaged save file: it is renamed aside with its journal files, never deleted.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// Renames `file` (and its -wal/-shm companions) to `<file>.damaged-<local timestamp>` beside it.
// Returns the new path of the main file, or nothing (logged) when it could not be moved.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file);

}  // namespace host
