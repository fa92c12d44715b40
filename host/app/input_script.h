// Scripted input for headless runs: one event per line, "#" starts a comment.
//
//   <frame> down <x> <y>     pointer pressed at surface pixels (540×960 surface, y down); down, drag and
//                            up take a pointer number after them (default 0): another finger
//   <frame> drag <dx> <dy>   pointer moved by a pixel delta while pressed
//   <frame> up               pointer released
//   <frame> key <NAME>       a key went down (R, Escape, ...)
//   <frame> focus <0|1>      the application lost / gained focus
//   <frame> pause <0|1>      the application was resumed / paused
//   <frame> click <NameOrPath>  press at the centre of an active, hit-testable UI object, release next frame
//   <frame> clock <YYYY-MM-DD> <HH:MM:SS>  set the local time (the device clock changed)
//
// A session's recording is a script too, with what a replay needs besides: a header of directive lines
// before the first event (version, assets, seed, clock, save <key> <value>, reminder <due> <title>
// <subtitle> <body>) and the lines
//
//   <frame> dt <seconds>     the frame's delta time (absent: the fixed frame time)
//   <frame> screen <w> <h>   the drawable surface's size in pixels from this frame on
//   <frame> check <digest>   the game's state after this frame, as name=value words
//   <frame> end <summary>    the run ended before this frame, with this summary line
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/input/keyboard.h"

namespace host {

struct ScriptEvent {
    enum class Kind { Down, Drag, Up, Key, Focus, Pause, Click, Clock, Dt, Screen, Check, End };
    int frame = 0;
    int line = 0;  // in the script file, for messages
    Kind kind = Kind::Down;
    Vec2 value{0.0f};  // position for down, delta for drag, seconds in x for dt, size for screen
    int pointer = 0;   // down, drag, up: which pointer (a recorded session's other fingers)
    Key key = Key::R;
    bool flag = false;   // focus / pause state
    std::string target;  // click: a UI object's path or name; check: the digest; end: the summary
    std::string time;    // clock: "YYYY-MM-DD HH:MM:SS"
};

// A value of the save file as a recording's "save" line holds it.
struct SavedValue {
    std::string key;
    bool isText = false;
    long long integer = 0;
    std::string text;
    friend bool operator==(const SavedValue&, const SavedValue&) = default;
};

// A reminder booked in the save file, as a recording's "reminder" line holds it.
struct SavedReminder {
    std::string due;  // local time, "YYYY-MM-DD HH:MM:SS"
    std::string title;
    std::string subtitle;
    std::string body;
    friend bool operator==(const SavedReminder&, const SavedReminder&) = default;
};

// The directives of a recording's header; a hand-written script has none.
struct ScriptHeader {
    std::optional<std::string> version;    // the program that recorded it
    std::optional<std::string> assets;     // the assets' fingerprint
    std::optional<std::uint64_t> seed;     // of the shared random generator
    std::optional<std::string> clock;      // local time at frame 0, "YYYY-MM-DD HH:MM:SS"
    std::vector<SavedValue> save;          // the save file's values at the start
    std::vector<SavedReminder> reminders;  // and the reminders it held
};

class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InputScript {
  public:
    // Pointers a script can press at once: the steering one (0, the default) and a recorded session's
    // other fingers.
    static constexpr int MaxPointers = 16;
    // Throws InputScriptError naming the file, the line and the problem.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    // The longest script read (a hand-written or recorded one is far shorter).
    static constexpr std::size_t MaxBytes = 16 * 1024 * 1024;
    // Also throws for a file that cannot be read whole or is longer than MaxBytes.
    static InputScript Load(const std::filesystem::path& file);

    // Events of one frame, in file order (events are sorted by frame, stable).
    std::span<const ScriptEvent> EventsAt(int frame) const;
    const std::vector<ScriptEvent>& Events() const { return events_; }
    const ScriptHeader& Header() const { return header_; }
    // The frame's delta time from its dt line, if it has one.
    std::optional<float> DeltaAt(int frame) const;
    // The frame count of the end line, if there is one.
    std::optional<int> EndFrame() const;
    const std::string& FileName() const { return fileName_; }
    bool HasClockLines() const;
    // "<file>:<line>: <problem>", the form of every script error.
    std::string Where(const ScriptEvent& event, const std::string& problem) const;

    // The line that Parse reads back as `event` (its frame and line number aside), with its newline.
    static void Format(const ScriptEvent& event, std::string& out);
    // The header's directive lines.
    static void Format(const ScriptHeader& header, std::string& out);

  private:
    template <typename Fail>
    void ReadDirective(std::string_view line, const std::vector<std::string_view>& words, Fail& fail);

    ScriptHeader header_;
    std::vector<ScriptEvent> events_;
    std::string fileName_;
};

}  // namespace host
