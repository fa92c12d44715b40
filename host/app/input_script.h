// Scripted input for headless runs: one event per line, "#" starts a comment.
//
//   <frame> down <x> <y>     pointer pressed at surface pixels (540×960 surface, y down)
//   <frame> drag <dx> <dy>   pointer moved by a pixel delta while pressed
//   <frame> up               pointer released
//   <frame> key <NAME>       a key went down (R, Escape, ...)
//   <frame> focus <0|1>      the application lost / gained focus
//   <frame> pause <0|1>      the application was resumed / paused
//   <frame> click <NameOrPath>  press at the centre of an active, hit-testable UI object, release next frame
//   <frame> clock <YYYY-MM-DD> <HH:MM:SS>  set the local time (the device clock changed)
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/input/keyboard.h"

namespace host {

struct ScriptEvent {
    enum class Kind { Down, Drag, Up, Key, Focus, Pause, Click, Clock };
    int frame = 0;
    int line = 0;  // in the script file, for messages
    Kind kind = Kind::Down;
    Vec2 value{0.0f};  // position for down, delta for drag
    Key key = Key::R;
    bool flag = false;   // focus / pause state
    std::string target;  // click: a UI object's path or name
    std::string time;    // clock: "YYYY-MM-DD HH:MM:SS"
};

class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InputScript {
  public:
    // Throws InputScriptError naming the file, the line and the problem.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    // The longest script read (a hand-written or recorded one is far shorter).
    static constexpr std::size_t MaxBytes = 16 * 1024 * 1024;
    // Also throws for a file that cannot be read whole or is longer than MaxBytes.
    static InputScript Load(const std::filesystem::path& file);

    // Events of one frame, in file order (events are sorted by frame, stable).
    std::vector<ScriptEvent> EventsAt(int frame) const;
    const std::vector<ScriptEvent>& Events() const { return events_; }
    const std::string& FileName() const { return fileName_; }
    bool HasClockLines() const;
    // "<file>:<line>: <problem>", the form of every script error.
    std::string Where(const ScriptEvent& event, const std::string& problem) const;

  private:
    std::vector<ScriptEvent> events_;
    std::string fileName_;
};

}  // namespace host
