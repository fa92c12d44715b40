#include "host/core/writable_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace host {

std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::filesystem::exists(folder, error) ? "not a folder" : "no such folder";
    }
    const std::filesystem::path probe = folder / (".write-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    // A full disk may take the new name and refuse its first block only when it is synced.
    const char byte = 0;
    const bool written = ::write(fd, &byte, 1) == 1 && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return std::strerror(writeErrno);
    return std::nullopt;
}

}  // namespace host
