// Builds every template the game can build, once and without running it, so that a malformed one (an
// unknown obstacle type, positions and rotations of different lengths, a field of the wrong kind, an
// obstacle kind no template makes) stops start-up with host::AssetError naming its file and field,
// instead of failing in the frame in which the game would first build it (a pooled obstacle, a group).
#pragma once

#include "host/core/engine.h"

namespace Quarro {

class TemplateCheck {
  public:
    // The groups of every authored level and of the random pool, as the loaded scene names them, and
    // every template under prefabs/. Throws host::AssetError for the first malformed one; leaves
    // nothing behind in `engine`.
    static void Run(host::Engine& engine);
};

}  // namespace Quarro
