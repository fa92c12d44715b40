// The texts of one language, key → text, and the look-up with English behind it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace host {

using TextTable = std::map<std::string, std::string, std::less<>>;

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
