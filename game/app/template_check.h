// Builds every obstacle group template the game can place, once and without running it, so that a
// malformed group (an unknown obstacle type, positions and rotations of different lengths, a field of
// the wrong kind) stops start-up with host::AssetError naming its file and field, instead of failing in
// the frame in which the group would first be placed.
#pragma once

#include "host/core/engine.h"

namespace Quarro {

class GroupTemplateCheck {
  public:
    // The groups of every authored level and of the random pool, as the loaded scene names them.
    // Throws host::AssetError for the first malformed one; leaves nothing behind in `engine`.
    static void Run(host::Engine& engine);
};

}  // namespace Quarro
