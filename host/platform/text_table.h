// The texts of one language, key → text, and the look-up with English behind it.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/core/string_hash.h"

namespace host {

// Key → text. Hashed: a lookup touches a bucket or two, not a path of tree nodes (it runs in the frame
// that shows a screen, when little of the table is in the cache).
using TextTable = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

// Reads a language file: one flat JSON object of key → text. Throws host::AssetError naming the file
// (and the key, for a value that is not a text) when it cannot be read or is malformed.
TextTable LoadTextTable(const std::filesystem::path& file);

// Resolves keys for one service, reporting each missing text once per key and language.
class TextFallback {
  public:
    // The text in `current` (the table of `language`), else in `english`, else the key itself.
    // Either table may be null (a language that failed to load). The text stays valid while the
    // tables and this object live.
    const std::string& Resolve(std::string_view key, std::string_view language, const TextTable* current,
                               const TextTable* english);

  private:
    std::set<std::pair<std::string, std::string>> reported_;  // (language, key)
};

}  // namespace host
