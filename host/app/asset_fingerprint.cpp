/*
 * Reduces a folder to one short string: the walk collects relative paths, sorting fixes their
 * order, and each path and its file's bytes then go through one running hash.
 */
#include "host/app/asset_fingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace host {
namespace {

// 64-bit FNV-1a: enough to tell one set of assets from another, which is all this is for.
class Fnv {
  public:
    void Add(std::string_view bytes) {
        // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of the hash.
        for (unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::string AssetFingerprint(const std::filesystem::path& root) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->path().filename() == "README.md") continue;
        files.push_back(std::filesystem::relative(it->path(), root, ignored).generic_string());
    }
    // A directory walk has no specified order; unsorted, equal folders could give different
    // results.
    std::sort(files.begin(), files.end());
    Fnv hash;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        hash.Add(name);
        // The zero byte marks where the path ends: without it, path "ab" with content "c" would
        // hash like "a" with "bc".
        hash.Add(std::string_view("\0", 1));
        std::ifstream in(root / name, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read is usually short, so gcount, not the buffer's size, says how much is
            // new.
            hash.Add(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        hash.Add(std::string_view("\0", 1));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

}  // namespace host
