/*
 * Writes a session as script lines through the RecordingWriter. Begin puts down the header; then
 * each frame passes FrameStarts, which notes only what differs from the values last known, Input,
 * which copies the events played, and FrameDone, which adds a checkpoint when enough play time has
 * gathered; Finish ends the script and flushes it. The line, digest and event buffers are shared
 * by these steps and overwritten by each, so a line is handed to the writer before the next is
 * built.
 */
#include "host/app/session_recorder.h"

#include <charconv>
#include <cmath>

#include "host/platform/local_time.h"

namespace host {
namespace {

void AppendInt(int value, std::string& out) {
    // A 32-bit int takes at most 11 characters, sign included, so the buffer has room for each
    // value.
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// '#' would start a comment where the line is read back.
void AppendUncommented(std::string_view text, std::string& out) {
    for (char c : text) out += c == '#' ? '_' : c;
}

}  // namespace

SessionRecorder::SessionRecorder(RecordingWriter& writer, CheckpointSource& checkpoints,
                                 ManualClock* followed, float fixedFrameTime)
    : writer_(writer), checkpoints_(checkpoints), followed_(followed), fixedFrameTime_(fixedFrameTime) {
    line_.reserve(1024);
    digest_.reserve(256);
}

void SessionRecorder::Begin(const std::vector<std::string>& comment, const ScriptHeader& header) {
    std::string text;
    for (const std::string& line : comment) {
        text += "# ";
        AppendUncommented(line, text);
        text += '\n';
    }
    InputScript::Format(header, text);
    writer_.Append(text);
}

void SessionRecorder::Finish(int frames, std::string_view summary) {
    line_.clear();
    AppendInt(frames, line_);
    line_ += " end ";
    // JSON holds a '#' only inside a string, where its escape reads back the same.
    for (char c : summary) {
        if (c == '#')
            line_ += "\\u0023";
        else
            line_ += c;
    }
    line_ += '\n';
    writer_.Append(line_);
    writer_.Flush();
}

void SessionRecorder::Line(const ScriptEvent& event) {
    line_.clear();
    InputScript::Format(event, line_);
    writer_.Append(line_);
}

void SessionRecorder::FrameStarts(Engine& engine, int frame, float delta) {
    event_.frame = frame;
    // Compared exactly on purpose: a frame that is off by the smallest fraction needs its own
    // line, or the replay would run it with the fixed time.
    if (delta != fixedFrameTime_) {
        event_.kind = ScriptEvent::Kind::Dt;
        event_.value = Vec2(delta, 0.0f);
        Line(event_);
    }
    const ScreenSize& screen = engine.Context().screen;
    if (screen.width != screen_.width || screen.height != screen_.height) {
        screen_ = screen;
        event_.kind = ScriptEvent::Kind::Screen;
        event_.value = Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
        Line(event_);
    }
    if (followed_) {
        const Clock::TimePoint now = std::chrono::system_clock::now();
        const auto drift = now - followed_->Now();
        // Either direction counts, and a drift of exactly two seconds is still let pass. With the
        // followed clock at 12:00:00.0 and the system's at 12:00:02.4, the clock is set to
        // 12:00:02, and the line carries that same rounded time, so session and recording agree.
        if (drift > ClockSlack || drift < -ClockSlack) {
            const Clock::TimePoint second = std::chrono::round<std::chrono::seconds>(now);
            followed_->SetNow(second);
            event_.kind = ScriptEvent::Kind::Clock;
            event_.time = FormatLocalDateTime(second);
            Line(event_);
        }
    }
}

void SessionRecorder::Input(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::Dt:  // the recorder notes the frames' own
        case ScriptEvent::Kind::Check:
        case ScriptEvent::Kind::End:
            return;
        case ScriptEvent::Kind::Screen:
            // Noted here as well, so that FrameStarts does not write a second line for the same
            // size once the engine has it.
            screen_.Set(static_cast<int>(event.value.x), static_cast<int>(event.value.y));
            break;
        default:
            break;
    }
    Line(event);
}

std::optional<int> SessionRecorder::FrameDone(Engine& engine, int frame) {
    sinceCheckpoint_ += engine.Context().time.unscaledDelta;
    if (sinceCheckpoint_ < CheckpointSeconds) return std::nullopt;
    // The remainder is carried over, so checkpoints do not slip later: 0.99 s and a frame of 0.02
    // s leave 0.01 s. A single frame of 2.5 s gives one checkpoint and leaves 1.5 s, so the next
    // frame gives another.
    sinceCheckpoint_ -= CheckpointSeconds;
    checkpoints_.Digest(digest_);
    line_.clear();
    AppendInt(frame, line_);
    line_ += " check ";
    AppendUncommented(digest_, line_);
    line_ += '\n';
    writer_.Append(line_);
    return std::nullopt;
}

}  // namespace host
