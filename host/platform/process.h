// Starting a program and waiting for it, without a shell: its arguments are never read as a command.
// Blocks: call it on the platform worker, never in the frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Runs `args` (args[0] is looked up on PATH) with standard input from `input` (or /dev/null) and its
// output discarded, and waits for it. Its exit status, or -1 when it could not be started or was killed.
int RunProcess(const std::vector<std::string>& args, const std::filesystem::path& input = {});
// Whether `program` is found in a folder of PATH.
bool OnPath(const char* program);

}  // namespace host
