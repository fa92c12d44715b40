// The one JSON line a headless run prints at its end.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Quarro {

class PlayCounters;

// "ready", "playing", "failed" or "succeeded".
std::string GameStateName();

// {"frames":N,"level":..,"coins":..,"state":..., ...}; with `counters`, also what they counted.
nlohmann::ordered_json RunSummary(int frames, const PlayCounters* counters = nullptr);

}  // namespace Quarro
