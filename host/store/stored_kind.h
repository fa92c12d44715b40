// What both stores say about a stored value of the wrong kind, or an integer too large for an int.
#pragma once

#include <optional>
#include <string_view>

namespace host {

// Logs that `key` holds a value of SQLite kind `sqliteType` where `wanted` ("an integer") was asked for.
void LogWrongKind(std::string_view key, int sqliteType, std::string_view wanted);
// The stored integer as an int; none (logged) when it lies outside the int range.
std::optional<int> StoredInt(std::string_view key, long long value);

}  // namespace host
