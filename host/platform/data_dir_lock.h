// One game process per data folder: an exclusive lock on a file in the folder, held while the object
// lives. Two processes writing one save file would each overwrite the other's balance. When the folder
// is deleted while the game runs and the save file's writer makes it again, the lock file is made and
// taken again too, so that a game started on the new folder still finds it held.
#pragma once

#include <filesystem>

namespace host {

class DataDirLock {
  public:
    static constexpr const char* kFileName = "quarro.lock";

    enum class State {
        Held,         // this process has the folder
        Busy,         // another process has it
        Unavailable,  // the lock file cannot be made (a read-only folder): not locked, logged
    };

    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State GetState() const { return state_; }

  private:
    void TakeAgain();  // on the thread that made the folder again

    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace host
