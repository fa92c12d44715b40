// What both runners do around the frames they play: the options that change what is shown, and the
// files written at exit.
#pragma once

#include "host/app/command_line.h"

namespace Quarro {

class GameSession;

// --fps: switches the frame-time overlay on.
void ApplyDisplayOptions(GameSession& session, const host::CommandLine& commandLine);
// --ui-dump: writes the active UI objects. Returns false (after saying why on stderr) when it could not.
// Every write in the save file, or a line on stderr saying that progress could not be saved (false).
bool FinishSaving(GameSession& session);

bool WriteExitFiles(GameSession& session, const host::CommandLine& commandLine);

}  // namespace Quarro
