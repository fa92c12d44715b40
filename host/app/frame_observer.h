// What watches a run's frames from beside the frame loop: a session's recorder, a replay's checker.
#pragma once

#include <optional>

#include "host/app/input_script.h"
#include "host/core/engine.h"

namespace host {

class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    // Whether the run's input is recorded: the window's and the bot's input then reach the game as the
    // script lines that stand for it (host/app/recorded_input.h), so that a replay plays the same.
    virtual bool RecordsInput() const { return false; }
    // Before frame `frame`'s input, with the delta time the frame runs.
    virtual void FrameStarts(Engine& /*engine*/, int /*frame*/, float /*delta*/) {}
    // An event that reaches the game before frame `event.frame`, as a script line: the window's, the
    // script's or the bot's input, focus and pause.
    virtual void Input(const ScriptEvent& /*event*/) {}
    // After frame `frame` ran: an exit code ends the run there.
    virtual std::optional<int> FrameDone(Engine& /*engine*/, int /*frame*/) { return std::nullopt; }
};

}  // namespace host
