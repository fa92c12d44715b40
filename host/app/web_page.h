// What the program tells the page around it (web/shell.html keeps it in window.quarro) and the page's
// browser storage: the data folder is a folder of the page's file system, mounted on IndexedDB and
// loaded by the page before the program starts; the program says when it has changed.
#pragma once

namespace host::WebPage {

// After each frame callback: the frames run so far (the first one also stamps when it was shown), the
// sound clips handed to the audio device, and the frames run while full-rate frames were wanted with
// the real seconds between them (the rate the page judges the device by; a still screen runs few).
void FramesRun(int frames, int clipsStarted, int fullRateFrames, double fullRateSeconds);
// A file of the data folder changed: it is in browser storage within a second.
void DataChanged();
// Into browser storage at once (the page is being hidden or left); `then` runs when it is there.
void SaveNow(void (*then)(int), int argument);

}  // namespace host::WebPage
