// Where the assets are: the folder QUARRO_ASSETS names, the one installed beside the program (or where
// an earlier version installed them), or the source tree of the build the program runs from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct AssetRootSearch {
    std::optional<std::filesystem::path> root;    // the first folder that holds the probe file
    std::vector<std::filesystem::path> searched;  // every folder looked at, in order
    // "no assets found (searched: A, B); set QUARRO_ASSETS ...", for the user.
    std::string Failure() const;
};

// What the search starts from; a test passes its own.
struct AssetRootPlaces {
    std::optional<std::filesystem::path> override;  // when set, the only folder looked at
    std::filesystem::path program;                  // the running program's file; empty when unknown
    // The installed assets relative to the program's folder, in the order they are looked at.
    std::vector<std::filesystem::path> installedFromProgram;
    std::filesystem::path buildTree;     // the build folder the program was built in
    std::filesystem::path sourceAssets;  // the source tree's assets, used from the build tree
};

class AssetRoot {
  public:
    static constexpr const char* EnvironmentVariable = "QUARRO_ASSETS";

    // The places of this program: QUARRO_ASSETS when set and not empty, /proc/self/exe, and the
    // layout it was built and installed with.
    static AssetRootPlaces ThisProgram();

    // A folder counts when it holds `probe` (a path relative to it; empty: the folder itself).
    static AssetRootSearch Find(const AssetRootPlaces& places, std::string_view probe);
    static AssetRootSearch Find(std::string_view probe) { return Find(ThisProgram(), probe); }
};

}  // namespace host
