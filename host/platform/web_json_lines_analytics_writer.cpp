// The analytics writer in a build without threads: the frame driver appends the queued events' lines
// on the main thread after each frame (DeferredWrites). The page's storage is small and shared, so the
// file is kept under a bound: past it, the oldest lines go and the newest half stays.
#include <fstream>
#include <iterator>
#include <string>

#include "host/core/deferred_writes.h"
#include "host/core/log.h"
#include "host/platform/json_lines_analytics.h"

namespace host {
namespace {

constexpr std::streamoff kMaxBytes = 256 * 1024;
constexpr std::streamoff kKeptBytes = kMaxBytes / 2;

// Rewrites the file with its newest whole lines, at most kKeptBytes of them.
bool KeepNewestLines(const std::filesystem::path& file) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t from = text.size() > static_cast<std::size_t>(kKeptBytes)
                           ? text.size() - static_cast<std::size_t>(kKeptBytes)
                           : 0;
    if (from > 0) {
        const std::size_t lineEnd = text.find('\n', from - 1);
        from = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    return static_cast<bool>(out);
}

}  // namespace

void JsonLinesAnalytics::StartWriter() {
    DeferredWrites::Add(this, [this] { return WriteQueued(); });
}

void JsonLinesAnalytics::StopWriter() {
    DeferredWrites::Remove(this);
    WriteQueued();
}

void JsonLinesAnalytics::Flush() {
    if (!running_) return;
    WriteQueued();
    ReportWriteFailure();
}

bool JsonLinesAnalytics::WriteQueued() {
    if (queue_.empty()) return false;
    // The buffers trade places, so both keep their room and a warm queue allocates nothing.
    taken_.swap(queue_);
    Format(taken_);
    taken_.clear();
    Write(lines_);
    lines_.clear();
    done_ = queued_;
    if (out_.tellp() > kMaxBytes) {
        out_.close();
        if (!KeepNewestLines(file_)) Log::Warning("analytics", "cannot shorten " + file_.string());
        out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    }
    return true;
}

}  // namespace host
