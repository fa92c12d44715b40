/*
 * Joins an event's name and payload text into one line.
 */
#include "framework/events/trace_line.h"

namespace Tessel {

std::string TraceLine(const IEvent& event, std::string_view payload) {
    std::string line = "event ";
    line += event.name;
    // An empty payload must not leave a trailing space.
    if (!payload.empty()) {
        line += ' ';
        line += payload;
    }
    return line;
}

}  // namespace Tessel
