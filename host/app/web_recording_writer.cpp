// The recording's writer in a build without threads: the frame driver appends the queued lines on the
// main thread after each frame (DeferredWrites). The page saves its data folder a moment after a pass
// reports a write, so the recording reports one at most every few seconds: its file grows every frame.
#include <emscripten.h>

#include "host/app/recording_writer.h"
#include "host/core/deferred_writes.h"

namespace host {
namespace {

constexpr double kReportPeriodMs = 3000.0;

}  // namespace

void RecordingWriter::StartWriter() {
    DeferredWrites::Add(this, [this] { return WriteQueued(); });
}

void RecordingWriter::StopWriter() {
    DeferredWrites::Remove(this);
    WriteQueued();
}

void RecordingWriter::Flush() {
    if (!files_.empty()) WriteQueued();
}

void RecordingWriter::RunWriter() {}

bool RecordingWriter::WriteQueued() {
    HandHeld();
    if (queue_.empty()) return false;
    taken_.swap(queue_);
    Write(taken_);
    taken_.clear();
    done_ = queued_;
    const double now = emscripten_get_now();
    if (now - lastReportMs_ < kReportPeriodMs) return false;
    lastReportMs_ = now;
    return true;
}

}  // namespace host
