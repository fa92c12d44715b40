// Common base of all events: the registry name, the duplicate report and the call trace hook.
#pragma once

#include <cstddef>
#include <string_view>

namespace Tessel {

class IEvent {
  public:
    // Receives every call of every event, before its subscribers run. `payload` is the call's values
    // as text separated by spaces, empty for an event without payload.
    using TraceSink = void (*)(const IEvent& event, std::string_view payload);

    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;
    virtual ~IEvent() = default;

    // Live subscriptions (callbacks removed during a running call no longer count).
    virtual std::size_t SubscriberCount() const = 0;
    // Those of them bound to an object rather than to a free function.
    virtual std::size_t BoundSubscriberCount() const = 0;

    // Reports a duplicate subscription to the host log as an error; raises nothing.
    void ThrowSubscribeException() const;

    // Installs the trace sink for all events (nullptr turns tracing off, the default) and returns
    // the one it replaces.
    static TraceSink SetTraceSink(TraceSink sink);

    // The registry name, fixed at construction. It views the characters (a literal) the event was
    // built from, which outlive the event.
    const std::string_view name;

  protected:
    template <std::size_t N>
    constexpr explicit IEvent(const char (&entryName)[N]) : name(entryName) {}
    // `entryName` must outlive the event (a registry key's name, a literal).
    explicit IEvent(std::string_view entryName) : name(entryName) {}

    static constinit inline TraceSink traceSink_ = nullptr;
};

}  // namespace Tessel
