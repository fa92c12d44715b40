/*
 * Logs duplicate subscriptions and swaps the single trace sink shared by all events.
 */
#include "framework/events/i_event.h"

#include <stdexcept>
#include <string>

#include "host/core/log.h"

namespace Tessel {

void IEvent::ThrowSubscribeException() const {
    // Built only to carry the message, never thrown, so Event::operator+ carries on.
    const std::runtime_error failure("Event duplicate subscription detected: " + std::string(name));
    host::Log::Exception("event", failure);
}

IEvent::TraceSink IEvent::SetTraceSink(TraceSink sink) {
    const TraceSink previous = traceSink_;
    traceSink_ = sink;
    return previous;
}

}  // namespace Tessel
