#include "host/app/web_page.h"

#include <emscripten.h>

namespace host::WebPage {
namespace {

using AfterSave = void (*)(int);

// The body is JavaScript.
// clang-format off
EM_JS(void, quarro_frames_run, (int frames, int clipsStarted, int fullRateFrames, double fullRateSeconds), {
    const q = window.quarro;
    if (!q) return;
    if (q.firstFrameAt === null && frames > 0) q.firstFrameAt = performance.now();
    q.frames = frames;
    q.clipsStarted = clipsStarted;
    q.fullRateFrames = fullRateFrames;
    q.fullRateSeconds = fullRateSeconds;
});
// clang-format on

// The body is JavaScript.
// clang-format off
EM_JS(void, quarro_data_changed, (), {
    if (Module.quarroStorage) Module.quarroStorage.changed();
});
// clang-format on

// The body is JavaScript.
// clang-format off
EM_JS(void, quarro_save_now, (AfterSave then, int argument), {
    const done = function() {
        if (then) callUserCallback(function() { getWasmTableEntry(then)(argument); });
    };
    if (Module.quarroStorage) {
        Module.quarroStorage.saveNow(done);
    } else {
        done();
    }
});
// clang-format on

}  // namespace

void FramesRun(int frames, int clipsStarted, int fullRateFrames, double fullRateSeconds) {
    quarro_frames_run(frames, clipsStarted, fullRateFrames, fullRateSeconds);
}

void DataChanged() {
    quarro_data_changed();
}

void SaveNow(void (*then)(int), int argument) {
    quarro_save_now(then, argument);
}

}  // namespace host::WebPage
