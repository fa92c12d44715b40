// The signals that ask a game to end (SIGTERM from a session manager, SIGINT from a terminal, SIGHUP
// from a closing terminal or session): caught, so that the frame loop ends the run the way a closed
// window does and every queued write is saved before the process exits.
#pragma once

namespace host {

class StopSignals {
  public:
    // Catches the three signals from now on, for the whole process.
    static void Install();
    // The signal that asked the game to end, or 0.
    static int Received();
    // For tests: as if none had come.
    static void Reset();
};

}  // namespace host
