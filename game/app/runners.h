// The two ways the executable runs the game. Each returns the process exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/app/command_line.h"
#include "host/app/input_script.h"
#include "host/platform/clock.h"

namespace Quarro {

struct RunRequest {
    const host::CommandLine& commandLine;
    const host::InputScript* script;  // null without --input
    std::filesystem::path dataDir;
    // The shared generator's seed, when the run knows it (--seed, or picked for a recorded run).
    std::optional<std::uint64_t> seed{};
    std::filesystem::path assetRoot{};
};

inline constexpr int ExitBadInput = 2;
// A replay that departs from its recording.
inline constexpr int ExitReplayDeparted = 3;

// With --autoplay and no --frames: the frames allowed per level to be completed before giving up.
inline constexpr int AutoplayFramesPerLevel = 60 * 120;
// The frames allowed for `levels` levels; a count too large for that stops at the largest int.
int AutoplayFrameBudget(int levels);
// The local time at frame 0: --clock, or now when only the script sets the clock; nothing when the run
// keeps the system's clock.
std::optional<host::Clock::TimePoint> ClockStart(const RunRequest& request);

// No window, GL or audio: fixed 1/60 s frames, then the summary line on stdout.
int RunHeadless(const RunRequest& request);
// A window with the GL renderer; with --screenshot, N fixed frames and a PNG of the last one. The
// session records itself in the data folder.
int RunWindowed(const RunRequest& request);
// --replay: the recording's session again, headless or in the window, from a data folder of its own.
int RunReplay(const host::CommandLine& commandLine, const std::filesystem::path& assetRoot);

}  // namespace Quarro
