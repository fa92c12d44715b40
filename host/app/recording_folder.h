// The data folder's recordings: every windowed session writes one here, named after its start, and the
// newest are kept within bounds (KeptSessions files and KeptBytes together, whichever is less), the
// oldest removed first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/platform/clock.h"

namespace host {

class RecordingFolder {
  public:
    static constexpr const char* kFolderName = "recordings";
    static constexpr std::size_t KeptSessions = 10;
    static constexpr std::uintmax_t KeptBytes = 20'000'000;

    explicit RecordingFolder(const std::filesystem::path& dataDir) : folder_(dataDir / kFolderName) {}

    const std::filesystem::path& Path() const { return folder_; }
    // A path for a session started at `start` ("session-2027-01-03_08-15-00.txt"; "-2" and on when
    // taken), after making room for it: at most KeptSessions - 1 others are left.
    std::filesystem::path NewSession(Clock::TimePoint start);
    // Removes the oldest recordings until at most `sessions` are left and together at most KeptBytes.
    // `keep` (the running session's) is never removed. Problems are logged.
    void Prune(std::size_t sessions, const std::filesystem::path& keep = {});
    // The recordings, oldest first.
    std::vector<std::filesystem::path> Sessions() const;

  private:
    std::filesystem::path folder_;
};

}  // namespace host
