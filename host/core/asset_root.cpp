#include "host/core/asset_root.h"

#include <cstdlib>
#include <system_error>

namespace host {
namespace {

bool Holds(const std::filesystem::path& folder, std::string_view probe) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    return probe.empty() || std::filesystem::is_regular_file(folder / probe, ec);
}

// Compares whole path components after links are resolved. For the folder /a/build, the file
// /a/build/bin/x gives "bin/x" and is inside, while /a/build2/x gives "../build2/x" and is not.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (file.empty() || folder.empty()) return false;
    std::error_code ec;
    const auto rel = std::filesystem::weakly_canonical(file, ec).lexically_relative(
        std::filesystem::weakly_canonical(folder, ec));
    return !ec && !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::string AssetRootSearch::Failure() const {
    std::string out = "no assets found (searched: ";
    for (std::size_t i = 0; i < searched.size(); ++i) {
        if (i > 0) out += ", ";
        out += searched[i].string();
    }
    if (searched.empty()) out += "nothing, the program's own location is unknown";
    return out + "); set " + AssetRoot::EnvironmentVariable + " to the assets folder";
}

AssetRootPlaces AssetRoot::ThisProgram() {
    AssetRootPlaces places;
    // The data folder of a game (share/games/quarro), then the one earlier versions installed to.
    places.installedFromProgram = {QUARRO_INSTALLED_ASSETS_FROM_BINDIR, QUARRO_EARLIER_ASSETS_FROM_BINDIR};
    places.buildTree = QUARRO_BUILD_DIR;
    places.sourceAssets = QUARRO_ASSET_DIR;
    if (const char* env = std::getenv(EnvironmentVariable); env && *env) places.override = env;
    std::error_code ec;
    places.program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) places.program.clear();
    return places;
}

AssetRootSearch AssetRoot::Find(const AssetRootPlaces& places, std::string_view probe) {
    std::vector<std::filesystem::path> candidates;
    if (places.override) {
        // An explicit choice that is wrong is refused rather than quietly replaced by another folder.
        std::error_code ec;
        candidates.push_back(std::filesystem::absolute(*places.override, ec).lexically_normal());
    } else if (!places.program.empty()) {
        for (const auto& installed : places.installedFromProgram)
            candidates.push_back((places.program.parent_path() / installed).lexically_normal());
        // Only a program that still sits in its build tree reads the sources, so an installed copy never
        // picks up whatever checkout happens to be on the machine.
        if (Inside(places.program, places.buildTree)) candidates.push_back(places.sourceAssets);
    }
    AssetRootSearch search;
    for (const auto& c : candidates) {
        search.searched.push_back(c);
        if (Holds(c, probe)) {
            search.root = c;
            break;
        }
    }
    return search;
}

}  // namespace host
