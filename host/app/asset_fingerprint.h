// A fingerprint of the assets' content: a recording names the assets it was made with, and a replay
// with others is refused (their obstacles stand elsewhere).
#pragma once

#include <filesystem>
#include <string>

namespace host {

// Sixteen hexadecimal digits over every file's path (relative to `root`) and bytes, in path order.
// Notes for developers (README.md) are left out: an installed game has none. Unreadable files count by
// their path alone.
std::string AssetFingerprint(const std::filesystem::path& root);

}  // namespace host
