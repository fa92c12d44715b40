#include "host/platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/core/log.h"

namespace host {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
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
    } else if (errno == EWOULDBLOCK) {
        state_ = State::Busy;
    } else {
        Log::Warning("platform", "cannot lock " + file.string() + " (" + std::strerror(errno) + ")");
    }
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace host
