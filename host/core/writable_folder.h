// Whether a folder can take a new file at all: made, written and synced, then removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Nothing when a file can be written in `folder`; otherwise why not (not a folder, read-only, full).
std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder);

}  // namespace host
