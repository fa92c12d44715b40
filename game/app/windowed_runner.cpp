#include <iostream>

#include "game/app/runners.h"

namespace Quarro {

int RunWindowed(const RunRequest& request) {
    // The windowed runner lands with the renderer integration; until then the window mode refuses clearly.
    (void)request;
    std::cerr << "quarro: the windowed mode is not available in this build; use --headless\n";
    return 1;
}

}  // namespace Quarro
