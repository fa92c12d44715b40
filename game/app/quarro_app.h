// The quarro executable: command line, services, the scene and the frame loop.
#pragma once

namespace Quarro {

// Returns the process exit code: 0 on success, 2 for bad input (command line, script, assets).
int RunApp(int argc, char** argv);

}  // namespace Quarro
