#include "host/platform/json_lines_analytics.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <variant>

#include "host/core/folder_remade.h"
#include "host/core/log.h"
#include "host/platform/json_lines_analytics_format.h"
#include "host/platform/local_time.h"

namespace host {
namespace {

constexpr std::string_view kModule = "analytics";

// A line cut short by a crash gets its end, so that the next event starts on a line of its own.
bool EndsMidLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

// An event as the queue holds it: the stamp, the name, the count of parameters, then each one's key,
// kind and value; every text is led by its length. Only this file writes and reads it.
namespace event_record {

enum class Kind : unsigned char { Int, Float, Text };

template <typename T>
void Put(std::string& out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, std::string_view text) {
    Put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

void Write(std::string& out, Clock::TimePoint time, std::string_view name, Analytics::ParamList params) {
    Put(out, time.time_since_epoch().count());
    PutText(out, name);
    Put(out, static_cast<std::uint32_t>(params.size()));
    for (const auto& [key, value] : params) {
        PutText(out, key);
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    Put(out, Kind::Int);
                    Put(out, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    Put(out, Kind::Float);
                    Put(out, v);
                } else {
                    Put(out, Kind::Text);
                    PutText(out, v);
                }
            },
            value);
    }
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool AtEnd() const { return rest_.empty(); }

    template <typename T>
    T Get() {
        T value;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }
    std::string_view GetText() {
        const auto length = Get<std::uint32_t>();
        const std::string_view text = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return text;
    }

  private:
    std::string_view rest_;
};

}  // namespace event_record

// Rewrites the file with its newest whole lines, at most `kept` bytes of them.
bool KeepNewestLines(const std::filesystem::path& file, std::size_t kept) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t from = text.size() > kept ? text.size() - kept : 0;
    if (from > 0) {
        const std::size_t lineEnd = text.find('\n', from - 1);
        from = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    return static_cast<bool>(out);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataDir, const Clock& clock,
                                       std::uintmax_t bound, BackgroundWriter::Mode writer)
    : file_(dataDir / kFileName), clock_(clock), bound_(bound), writer_({.period = WritePeriod}, writer) {
    const bool endsMidLine = EndsMidLine(file_);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) {
        Log::Error(kModule, "cannot open " + file_.string() + " for appending; analytics events are dropped");
        return;
    }
    if (endsMidLine) out_ << '\n' << std::flush;
    // Room for the events of a busy period, so that logging one in a frame takes nothing from the heap.
    queue_.reserve(kQueueRoom);
    taken_.reserve(kQueueRoom);
    lines_.reserve(kLinesRoom);
    params_.reserve(kParamsRoom);
    timeText_.reserve(kTimeRoom);
    running_ = true;
    writer_.Start([this] { return WriteQueued(); });
    FolderRemade::Listen(this, [this](const std::filesystem::path& folder) {
        if ((folder / kFileName).lexically_normal() == file_.lexically_normal()) reopen_ = true;
    });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    FolderRemade::Forget(this);
    writer_.Stop(std::chrono::milliseconds(0));  // writes every queued event first
    writer_.HandOverLog();
}

void JsonLinesAnalytics::Flush() {
    writer_.Flush();
    writer_.HandOverLog();
}

const std::string& JsonLinesAnalytics::TimeText(Clock::TimePoint time) {
    // The text has whole seconds: events in the same second share it.
    const auto second = std::chrono::floor<std::chrono::seconds>(time);
    if (!hasTime_ || second != timeSecond_) {
        FormatIso8601Local(time, timeText_);
        timeSecond_ = second;
        hasTime_ = true;
    }
    return timeText_;
}

void JsonLinesAnalytics::LogEvent(std::string_view name, ParamList params) {
    if (!running_) return;
    writer_.HandOverLog();
    const Clock::TimePoint now = clock_.Now();
    writer_.Queue(1, [&] { event_record::Write(queue_, now, name, params); });
}

BackgroundWriter::Outcome JsonLinesAnalytics::WriteQueued() {
    // The buffers trade places, so both keep their room and a warm queue allocates nothing.
    const std::uint64_t events = writer_.Take([this] { taken_.swap(queue_); });
    Format(taken_);
    taken_.clear();
    Write(lines_);
    lines_.clear();
    if (bound_ > 0) KeepWithinBound();
    // A line that cannot be written is dropped, not kept: the log is not worth a frame's memory.
    return {.written = events};
}

void JsonLinesAnalytics::KeepWithinBound() {
    if (out_.tellp() <= static_cast<std::streamoff>(bound_)) return;
    out_.close();
    if (!KeepNewestLines(file_, bound_ / 2)) Log::Warning(kModule, "cannot shorten " + file_.string());
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
}

void JsonLinesAnalytics::Format(std::string_view events) {
    event_record::Reader in(events);
    while (!in.AtEnd()) {
        const Clock::TimePoint time{Clock::TimePoint::duration(in.Get<Clock::TimePoint::rep>())};
        const std::string_view name = in.GetText();
        const auto count = in.Get<std::uint32_t>();
        params_.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view key = in.GetText();
            switch (in.Get<event_record::Kind>()) {
                case event_record::Kind::Int:
                    params_.emplace_back(key, in.Get<int>());
                    break;
                case event_record::Kind::Float:
                    params_.emplace_back(key, in.Get<float>());
                    break;
                case event_record::Kind::Text:
                    params_.emplace_back(key, in.GetText());
                    break;
            }
        }
        AppendEventJson(lines_, TimeText(time), name, params_);
        lines_ += '\n';
    }
}

void JsonLinesAnalytics::Write(const std::string& lines) {
    if (reopen_.exchange(false)) {
        out_.close();
        out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
        failing_ = false;
    }
    if (failing_) out_ << '\n';  // the failed write may have left part of a line
    out_ << lines;
    out_.flush();
    if (out_) {
        failing_ = false;
        return;
    }
    if (!failing_)
        Log::Error(kModule, "cannot write to " + file_.string() + "; analytics events are dropped");
    failing_ = true;
    out_.clear();
}

}  // namespace host
