// The one JSON line a headless run prints at its end.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Quarro {

// "ready", "playing", "failed" or "succeeded".
std::string GameStateName();

// {"frames":N,"level":..,"coins":..,"state":..., ...}
nlohmann::ordered_json RunSummary(int frames);

}  // namespace Quarro
