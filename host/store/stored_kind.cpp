/*
 * Words the warnings for stored values that cannot be handed out as asked, and narrows a stored
 * integer to an int. Neither function supplies the default: the caller does, after the warning or
 * the empty result.
 */
#include "host/store/stored_kind.h"

#include <sqlite3.h>

#include <limits>
#include <string>

#include "host/core/log.h"

namespace host {
namespace {

constexpr std::string_view kModule = "store";

const char* KindName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "binary data";
        // SQLITE_NULL ends up here, as would any other number.
        default:
            return "null";
    }
}

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '\'').append(key).append(1, '\'');
    return quoted;
}

}  // namespace

void LogWrongKind(std::string_view key, int sqliteType, std::string_view wanted) {
    Log::Warning(kModule, "key " + Quoted(key) + " holds " + KindName(sqliteType) + ", not " +
                              std::string(wanted) + "; using the default");
}

// The bounds are compared as long long, before anything is cut: 2147483647 is returned, 2147483648
// is logged and gives nullopt, which GetInt replaces through value_or.
std::optional<int> StoredInt(std::string_view key, long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Log::Warning(kModule, "key " + Quoted(key) + " holds " + std::to_string(value) +
                                  ", outside the integer range; using the default");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace host
