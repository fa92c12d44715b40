/*
 * Keeps log entries in one in-memory list and copies warnings and errors to stderr. The level
 * methods and Add all end in Write, which first looks for the calling thread's sink: when one is
 * set, the entry goes there and reaches neither the list nor stderr. The list has no lock, so a
 * worker thread must install its sink before it logs.
 */
#include "host/core/log.h"

#include <cstdio>

namespace host {
namespace {

// Bounded so that a failure repeating every frame cannot grow memory without end.
constexpr std::size_t kMaxEntries = 4096;

std::vector<LogEntry>& Store() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static std::vector<LogEntry> entries;
    return entries;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

// Not owned: the sink must stay alive until its thread sets another or nullptr.
thread_local Log::ThreadSink* t_sink = nullptr;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::SetThreadSink(ThreadSink* sink) {
    t_sink = sink;
}

void Log::Add(const LogEntry& entry) {
    Write(entry.level, entry.module, entry.message);
}

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    if (t_sink) {
        (*t_sink)({level, std::string(module), std::string(message)});
        return;
    }
    auto& entries = Store();
    // At 4096 entries the oldest 2048 go at once, so the shifting is paid once per 2048 writes,
    // not on each one.
    if (entries.size() >= kMaxEntries) entries.erase(entries.begin(), entries.begin() + kMaxEntries / 2);
    entries.push_back({level, std::string(module), std::string(message)});
    if (Echo() && level != LogLevel::Info) {
        // Every diagnostic names the program first, as the command line's own messages do.
        std::fprintf(stderr, "quarro: %s: %.*s: %.*s\n", LevelName(level), static_cast<int>(module.size()),
                     module.data(), static_cast<int>(message.size()), message.data());
    }
}

void Log::Info(std::string_view module, std::string_view message) {
    Write(LogLevel::Info, module, message);
}
void Log::Warning(std::string_view module, std::string_view message) {
    Write(LogLevel::Warning, module, message);
}
void Log::Error(std::string_view module, std::string_view message) {
    Write(LogLevel::Error, module, message);
}
void Log::Exception(std::string_view module, const std::exception& failure) {
    Write(LogLevel::Error, module, failure.what());
}

const std::vector<LogEntry>& Log::Entries() {
    return Store();
}
void Log::Clear() {
    Store().clear();
}
void Log::SetEcho(bool echo) {
    Echo() = echo;
}

// The default empty text is found in any message, so it counts the whole level.
int Log::Count(LogLevel level, std::string_view text) {
    int n = 0;
    for (const auto& e : Store()) {
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace host
