#include "host/platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/core/folder_remade.h"
#include "host/core/log.h"

namespace host {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir)
    : file_((dataDir / kFileName).lexically_normal()) {
    const std::filesystem::path& file = file_;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        Log::Warning("platform", "cannot make " + file.string() + " (" + std::strerror(errno) +
                                     "): another game process on this folder would go unnoticed");
        return;
    }
    // flock, not fcntl: the lock belongs to this open file, so nothing else the process opens or
    // closes on the folder can drop it, and the system releases it when the process ends in any way.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        FolderRemade::Listen(this, [this](const std::filesystem::path& folder) {
            if ((folder / kFileName).lexically_normal() == file_) TakeAgain();
        });
    } else if (errno == EWOULDBLOCK) {
        state_ = State::Busy;
    } else {
        Log::Warning("platform", "cannot lock " + file.string() + " (" + std::strerror(errno) + ")");
    }
}

DataDirLock::~DataDirLock() {
    FolderRemade::Forget(this);  // waits for a TakeAgain under way
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

void DataDirLock::TakeAgain() {
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("platform", "cannot make " + file_.string() + " again (" + std::strerror(errno) +
                                     "): another game process on this folder would go unnoticed");
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Log::Error("platform", "cannot lock " + file_.string() + " again (" + std::strerror(errno) +
                                   "): another game may have taken the folder while it was gone");
        ::close(fd);
        return;
    }
    ::close(fd_);  // the lock on the deleted file
    fd_ = fd;
    Log::Info("platform", "made and locked " + file_.string() + " again");
}

}  // namespace host
