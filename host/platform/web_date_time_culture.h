// The browser's date-and-time culture: the page's language and its numeric date and time form, as the
// browser's Intl formats them.
#pragma once

#include <optional>

#include "host/platform/date_time_culture.h"

namespace host {

// Nothing when the browser has no Intl (the environment's culture stays then).
std::optional<DateTimeCulture> BrowserDateTimeCulture();

}  // namespace host
