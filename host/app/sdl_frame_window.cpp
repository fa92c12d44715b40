/*
 * Has the backend, when there is one, put its last picture back before the window's buffer is read
 * or shown, since an unchanged frame draws nothing there.
 */
#include "host/app/sdl_frame_window.h"

#include "host/render/screenshot.h"

namespace host {

bool SdlFrameWindow::Capture(const std::filesystem::path& file, std::string& error) {
    if (picture_) picture_->RefreshWindow();
    return SaveScreenshot(file, window_.DrawableWidth(), window_.DrawableHeight(), &error);
}

void SdlFrameWindow::Refresh() {
    if (picture_) picture_->RefreshWindow();
    window_.SwapBuffers();
}

}  // namespace host
