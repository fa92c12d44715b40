// What the program tells the page around it (web/shell.html keeps it in window.quarro) and the page's
// browser storage: the data folder is a folder of the page's file system, mounted on IndexedDB and
// loaded by the page before the program starts; the program says when it has changed.
#pragma once

namespace host::WebPage {

// After each frame: the frames run so far (the first one also stamps when it was shown), and the
// sound clips handed to the audio device.
void FramesRun(int frames, int clipsStarted);
// A file of the data folder changed: it is in browser storage within a second.
void DataChanged();
// Into browser storage at once (the page is being hidden or left); `then` runs when it is there.
void SaveNow(void (*then)(int), int argument);

}  // namespace host::WebPage
