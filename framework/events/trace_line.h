// The line a trace sink writes for one event call.
#pragma once

#include <string>
#include <string_view>

#include "framework/events/i_event.h"

namespace Tessel {

// "event <Name>" or, with a payload, "event <Name> <payload>".
std::string TraceLine(const IEvent& event, std::string_view payload);

}  // namespace Tessel
