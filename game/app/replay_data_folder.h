// The data folder a replay plays in: made fresh in the system's temporary folder, its save file filled
// with the recording's values and reminders, and removed with everything in it when the replay is over.
#pragma once

#include <filesystem>
#include <vector>

#include "host/app/input_script.h"

namespace Quarro {

class ReplayDataFolder {
  public:
    // Throws std::runtime_error when no folder can be made.
    explicit ReplayDataFolder(const host::ScriptHeader& recorded);
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Quarro
