#include "host/platform/web_date_time_culture.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/log.h"

namespace host {
namespace {

// {"name", "pattern", "am", "pm"} as JSON (allocated; the caller frees it), or null. The pattern is
// strftime's, read off the parts Intl writes for a sample time: a numeric year, month, day, hour, minute
// and second in the language's order with its separators, and its twelve- or twenty-four-hour clock.
// The body is JavaScript.
// clang-format off
EM_JS(char*, quarro_browser_culture, (), {
    if (typeof Intl === "undefined" || !Intl.DateTimeFormat) return 0;
    try {
        const format = new Intl.DateTimeFormat(undefined, {
            year : "numeric", month : "2-digit", day : "2-digit",
            hour : "2-digit", minute : "2-digit", second : "2-digit",
        });
        const conversions = {year : "%Y", month : "%m", day : "%d", minute : "%M", second : "%S", dayPeriod : "%p"};
        const options = format.resolvedOptions();
        const twelve = options.hourCycle === "h11" || options.hourCycle === "h12" || options.hour12 === true;
        let pattern = "";
        for (const part of format.formatToParts(new Date(2001, 10, 22, 15, 4, 5))) {
            if (part.type === "literal") pattern += part.value.replace(/%/g, "%%");
            else if (part.type === "hour") pattern += twelve ? "%I" : "%H";
            else if (conversions[part.type]) pattern += conversions[part.type];
            else return 0;  // an era, a weekday: no numeric form to read back
        }
        const period = function(hour) {
            const found = format.formatToParts(new Date(2001, 10, 22, hour, 4, 5)).find(function(p) { return p.type === "dayPeriod"; });
            return found ? found.value : "";
        };
        return stringToNewUTF8(JSON.stringify({name : options.locale, pattern : pattern, am : period(3), pm : period(15)}));
    } catch (e) {
        console.warn("quarro: the browser's date form cannot be read: " + e);
        return 0;
    }
});
// clang-format on

}  // namespace

std::optional<DateTimeCulture> BrowserDateTimeCulture() {
    const std::unique_ptr<char, decltype(&std::free)> text(quarro_browser_culture(), &std::free);
    if (!text) return std::nullopt;
    const nlohmann::json culture = nlohmann::json::parse(text.get(), nullptr, false);
    if (!culture.is_object()) return std::nullopt;
    const auto field = [&](const char* key) { return culture.value(key, std::string()); };
    return DateTimeCulture(field("name"), field("pattern"), field("am"), field("pm"));
}

}  // namespace host
