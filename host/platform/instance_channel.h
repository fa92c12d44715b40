// The game already running on a data folder, reached by a second launch on it: the running game listens
// on a local socket named after the folder (an abstract one, so that nothing is left behind), and a
// second launch asks it to bring its window to the front instead of starting a game of its own. Only
// processes of the same user are heard, and answered.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace host {

class RaiseRequests {
  public:
    // Listens for the folder; a failure is logged and nothing is heard.
    explicit RaiseRequests(const std::filesystem::path& dataDir);
    ~RaiseRequests();
    RaiseRequests(const RaiseRequests&) = delete;
    RaiseRequests& operator=(const RaiseRequests&) = delete;

    bool Listening() const { return fd_ >= 0; }
    // Never waits: whether a second launch asked since the last call. Each one is answered that the
    // window came forward.
    bool Take();

  private:
    int fd_ = -1;
};

enum class RaiseAnswer { Raised, NoAnswer };

// Asks the game running on the folder to bring its window forward; waits at most `patience`. NoAnswer
// when nothing listens (a headless game, an older version) or none answers in time.
RaiseAnswer AskToRaise(const std::filesystem::path& dataDir,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(2000));

// The socket's abstract name for the folder (its canonical path, with the user's id).
std::string InstanceSocketName(const std::filesystem::path& dataDir);

}  // namespace host
