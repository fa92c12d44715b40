// The game's state as a recording's checkpoints note it: a short digest of "name=value" words.
#pragma once

#include <string>

namespace host {

class CheckpointSource {
  public:
    virtual ~CheckpointSource() = default;
    // Writes the digest into `out` (replacing what it held): a warm buffer allocates nothing.
    virtual void Digest(std::string& out) = 0;
};

}  // namespace host
