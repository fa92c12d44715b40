#include "host/platform/analytics.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

Analytics*& Installed() {
    static Analytics* analytics = nullptr;
    return analytics;
}

}  // namespace

void Analytics::Set(Analytics* analytics) {
    Installed() = analytics;
}

bool Analytics::IsSet() {
    return Installed() != nullptr;
}

Analytics& Analytics::Get() {
    if (!Installed()) {
        std::fputs(
            "host::Analytics::Get(): no analytics service installed. Call host::Analytics::Set() at start-up "
            "(JsonLinesAnalytics in the game, RecordingAnalytics in tests, NullAnalytics to drop events).\n",
            stderr);
        std::abort();
    }
    return *Installed();
}

}  // namespace host
