// The two ways the executable runs the game. Each returns the process exit code.
#pragma once

#include <filesystem>

#include "host/app/command_line.h"
#include "host/app/input_script.h"

namespace Quarro {

struct RunRequest {
    const host::CommandLine& commandLine;
    const host::InputScript* script;  // null without --input
    std::filesystem::path dataDir;
};

inline constexpr int ExitBadInput = 2;

// With --autoplay and no --frames: the frames allowed per level to be completed before giving up.
inline constexpr int AutoplayFramesPerLevel = 60 * 120;
// The frames allowed for `levels` levels; a count too large for that stops at the largest int.
int AutoplayFrameBudget(int levels);

// No window, GL or audio: fixed 1/60 s frames, then the summary line on stdout.
int RunHeadless(const RunRequest& request);
// A window with the GL renderer; with --screenshot, N fixed frames and a PNG of the last one.
int RunWindowed(const RunRequest& request);

}  // namespace Quarro
