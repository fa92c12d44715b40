// The folder that holds the save file, analytics and screenshots.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// `override` (the --data-dir option) when given, else $XDG_DATA_HOME/quarro, else
// ~/.local/share/quarro. The folder is created; a failure to create it is logged, and the path is
// returned all the same so that its users report their own failures.
std::filesystem::path ResolveDataDir(std::optional<std::filesystem::path> override);

}  // namespace host
