/*
 * Carries out the command-line options that act around a run and reports their failures on stderr.
 * Each function leaves it to the caller whether a failure changes the exit code.
 */
#include "game/app/run_outputs.h"

#include <iostream>

#include "game/app/game_session.h"
#include "game/ui/fps_display.h"
#include "host/app/ui_dump.h"

namespace Quarro {

// A scene without the overlay only gets a message; the run goes on.
void ApplyDisplayOptions(GameSession& session, const host::CommandLine& commandLine) {
    if (!commandLine.fps) return;
    auto* overlay = session.Engine().FindComponent<FPSDisplay>(true);
    if (overlay)
        overlay->Object().SetActive(true);
    else
        std::cerr << "quarro: this scene has no frame-time overlay\n";
}

bool FinishSaving(GameSession& session) {
    if (session.FinishSaving()) return true;
    std::cerr << "quarro: progress could not be saved: the save file could not be written\n";
    return false;
}

bool WriteExitFiles(GameSession& session, const host::CommandLine& commandLine) {
    // No dump requested counts as success.
    if (!commandLine.uiDump) return true;
    std::string error;
    if (host::WriteUiDump(session.Engine(), *commandLine.uiDump, error)) return true;
    std::cerr << "quarro: " << error << "\n";
    return false;
}

}  // namespace Quarro
