// Reading the write-ahead log beside a save file before SQLite does: SQLite replays any log it finds
// whose header is sound, whatever database it was written for, and silently drops what follows the
// last whole commit.
#pragma once

#include <filesystem>
#include <string>

namespace host {

struct LogCheck {
    enum class Verdict {
        None,     // no log, or an empty one
        Sound,    // SQLite will replay all of it
        Cut,      // SQLite will replay its whole commits and drop the rest (a commit cut short)
        Foreign,  // written for another database: replaying it would replace the file's contents
        Damaged,  // no readable log header: SQLite would throw it away
    };
    Verdict verdict = Verdict::None;
    std::string reason;  // for all but None and Sound
};

// Checks `<database>-wal` against the database's header and its `-shm` index: the page size, the save's
// identity (the header's user version, see StampIdentity) in every image of the first page, the salts
// the index holds for its log, the header's and every frame's checksum. A log with frames but no index
// beside it was not left by a run on this file (an index outlives a crash; a clean close removes both).
LogCheck CheckWriteAheadLog(const std::filesystem::path& database);

}  // namespace host
