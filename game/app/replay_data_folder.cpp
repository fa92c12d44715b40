/*
 * Builds and removes the folder that one replay saves into. The constructor creates it under a
 * unique name, then seeds a store there inside a single WriteTogether call, and the destructor
 * deletes the whole tree.
 */
#include "game/app/replay_data_folder.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/store/sqlite_store.h"

namespace Quarro {

ReplayDataFolder::ReplayDataFolder(const host::ScriptHeader& recorded) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    // mkdtemp overwrites the six X's in place, so the pattern must be writable and afterwards
    // holds the real name.
    std::string pattern = (base / "quarro-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the replay in " + base.string() + ": " +
                                 std::strerror(errno));
    path_ = pattern;
    const std::unique_ptr<host::SqliteStore> store = host::SqliteStore::Open(path_);
    store->WriteTogether([&] {
        // Reminders are numbered from 1 in recorded order.
        long long id = 0;
        for (const host::SavedReminder& r : recorded.reminders)
            store->PutReminder(
                {.id = ++id, .due = r.due, .title = r.title, .subtitle = r.subtitle, .body = r.body});
        for (const host::SavedValue& value : recorded.save) {
            store->CopyEntry({.key = value.key,
                              .type = value.isText ? SQLITE_TEXT : SQLITE_INTEGER,
                              .integer = value.integer,
                              .text = value.text});
        }
    });
}

ReplayDataFolder::~ReplayDataFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace Quarro
