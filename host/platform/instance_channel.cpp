/*
 * Lets a second launch on a data folder find the running game over a Unix socket and ask it to
 * come forward. Both sides derive the same address from the folder. The connection itself is the
 * request: AskToRaise sends nothing and waits for one byte, which Take sends when it next empties
 * the queue of connections. Each end checks the other's user id first.
 */
#include "host/platform/instance_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "host/core/log.h"

namespace host {
namespace {

constexpr char kRaised = 'R';

// FNV-1a: the same name in every build, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

socklen_t Address(const std::filesystem::path& dataDir, sockaddr_un& address) {
    // The name must fit sun_path, 108 bytes on Linux. It takes at most 7 + 10 + 1 + 20 = 38, plus
    // the leading NUL; a longer format has to keep within that.
    const std::string name = InstanceSocketName(dataDir);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Abstract: a leading NUL, the name without a terminator.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // In an abstract name each byte counts, trailing zeros too, so the length covers just the NUL
    // and the name. Both sides must pass the same one.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// The kernel supplies the credentials, not the peer. A failed query counts as another user.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

std::string InstanceSocketName(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // Resolves links and "..", so that different spellings of one folder give one name, even where
    // its last parts do not exist yet.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(dataDir, ec);
    if (ec) canonical = dataDir;
    return "quarro/" + std::to_string(getuid()) + "/" + std::to_string(Fnv1a(canonical.string()));
}

RaiseRequests::RaiseRequests(const std::filesystem::path& dataDir) {
    sockaddr_un address;
    const socklen_t length = Address(dataDir, address);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0)
        return;
    Log::Info("platform",
              std::string("a second launch cannot reach this game (") + std::strerror(errno) + ")");
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

RaiseRequests::~RaiseRequests() {
    if (fd_ >= 0) ::close(fd_);
}

bool RaiseRequests::Take() {
    if (fd_ < 0) return false;
    bool asked = false;
    for (;;) {
        // The listening socket is non-blocking, so an empty queue fails here at once and ends the
        // loop. Several waiting launches give a single true.
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) break;
        if (SameUser(peer)) {
            asked = true;
            // One byte into a fresh connection's empty buffer: never blocks.
            [[maybe_unused]] const ssize_t sent = ::send(peer, &kRaised, 1, MSG_NOSIGNAL);
        }
        ::close(peer);
    }
    return asked;
}

RaiseAnswer AskToRaise(const std::filesystem::path& dataDir, std::chrono::milliseconds patience) {
    sockaddr_un address;
    const socklen_t length = Address(dataDir, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return RaiseAnswer::NoAnswer;
    RaiseAnswer answer = RaiseAnswer::NoAnswer;
    // connect succeeds as soon as the kernel queues the connection, before Take runs, so only the
    // byte proves an answer.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && SameUser(fd)) {
        pollfd wait{fd, POLLIN, 0};
        char reply = 0;
        // poll bounds the wait that recv alone would not. A peer that closes without answering
        // also wakes it, but recv then returns 0 and the answer stays NoAnswer.
        if (::poll(&wait, 1, static_cast<int>(patience.count())) == 1 && ::recv(fd, &reply, 1, 0) == 1 &&
            reply == kRaised)
            answer = RaiseAnswer::Raised;
    }
    ::close(fd);
    return answer;
}

}  // namespace host
