/*
 * Picks the path of a new session's recording and deletes old ones to make room. List is the
 * shared base: it scans the folder for matching file names and sorts them by write time, so Prune
 * can delete from the front and Sessions can return them as they come. No list is remembered
 * between calls; the folder on disk is read afresh each time. NewSession creates the folder but
 * not the file, so a second call before the file exists can return the same path.
 */
#include "host/app/recording_folder.h"

#include <algorithm>
#include <cstdio>

#include "host/core/log.h"
#include "host/platform/local_time.h"

namespace host {
namespace {

constexpr std::string_view kPrefix = "session-";
constexpr std::string_view kSuffix = ".txt";

bool IsRecording(const std::filesystem::directory_entry& entry) {
    std::error_code ignored;
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file(ignored) && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

struct Found {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    std::uintmax_t bytes = 0;
};

std::vector<Found> List(const std::filesystem::path& folder) {
    std::vector<Found> found;
    std::error_code error;
    // A folder that does not exist sets `error` and gives an empty loop, so callers see no
    // recordings.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!IsRecording(entry)) continue;
        std::error_code ignored;
        found.push_back({entry.path(), entry.last_write_time(ignored), entry.file_size(ignored)});
    }
    // Oldest first; a name holds its start time, which orders files written in the same moment.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    return found;
}

}  // namespace

std::filesystem::path RecordingFolder::NewSession(Clock::TimePoint start) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        Log::Warning("recording", "cannot make the folder " + folder_.string() + ": " + error.message());
    // The new file is not there yet: at most 9 old ones leave room for it within the 10 of
    // KeptSessions.
    Prune(KeptSessions - 1);
    const LocalDateTime t = ToLocalDateTime(start);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    const std::string base = std::string(kPrefix) + stamp;
    std::filesystem::path path = folder_ / (base + std::string(kSuffix));
    for (int n = 2; std::filesystem::exists(path, error); ++n)
        path = folder_ / (base + "-" + std::to_string(n) + std::string(kSuffix));
    return path;
}

void RecordingFolder::Prune(std::size_t sessions, const std::filesystem::path& keep) {
    std::vector<Found> found = List(folder_);
    std::uintmax_t total = 0;
    for (const Found& f : found) total += f.bytes;
    std::size_t left = found.size();
    for (const Found& f : found) {
        // Both bounds must hold to stop: with sessions = 9 and 8 files of 3,000,000 bytes, the
        // total of 24,000,000 is too much, so two go and 6 stay with 18,000,000.
        if (left <= sessions && total <= KeptBytes) break;
        // The kept file still counts in `left` and `total`, so newer files may go in its place.
        if (!keep.empty() && f.path == keep) continue;
        std::error_code error;
        if (std::filesystem::remove(f.path, error)) {
            --left;
            total -= f.bytes;
        } else if (error) {
            Log::Warning("recording",
                         "cannot remove the old recording " + f.path.string() + ": " + error.message());
        }
    }
}

std::vector<std::filesystem::path> RecordingFolder::Sessions() const {
    std::vector<std::filesystem::path> out;
    for (const Found& f : List(folder_)) out.push_back(f.path);
    return out;
}

}  // namespace host
