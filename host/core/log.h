// The host log: every module reports problems here; tests read the entries back.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string module;   // "store", "physics", "event", ...
    std::string message;  // for an exception: its what()
};

class Log {
  public:
    static void Info(std::string_view module, std::string_view message);
    static void Warning(std::string_view module, std::string_view message);
    static void Error(std::string_view module, std::string_view message);
    // An error entry carrying a failure's message.
    static void Exception(std::string_view module, const std::exception& failure);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // Whether entries are echoed to stderr (on by default; quiet in tests that expect errors).
    static void SetEcho(bool echo);
    // Count of entries at a level whose message contains `text` (test helper and diagnostics).
    static int Count(LogLevel level, std::string_view text = {});

    // The log belongs to the main thread. A worker thread installs a sink for itself: what it writes
    // goes there (until it installs nullptr), and its owner hands the entries to the log later.
    using ThreadSink = std::function<void(LogEntry entry)>;
    static void SetThreadSink(ThreadSink* sink);
    // Stores an entry taken from a worker, as if written now.
    static void Add(const LogEntry& entry);

  private:
    static void Write(LogLevel level, std::string_view module, std::string_view message);
};

// Runs `fn`, logging any exception it throws instead of letting it escape. Returns false on failure.
template <typename Fn>
bool Guarded(std::string_view module, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(module, e);
    } catch (...) {
        Log::Error(module, "unknown failure");
    }
    return false;
}

}  // namespace host
