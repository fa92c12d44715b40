// A change of the application's state that the frame loop passes on to the engine.
#pragma once

namespace host {

struct AppEvent {
    enum class Kind { Focus, Pause };
    Kind kind;
    bool value;  // focused / paused
    friend bool operator==(const AppEvent&, const AppEvent&) = default;
};

}  // namespace host
