/*
 * Saves the drawn picture at the drawable's pixel size, which can exceed the window's
 * screen-coordinate size.
 */
#include "host/app/sdl_frame_window.h"

#include "host/render/screenshot.h"

namespace host {

bool SdlFrameWindow::Capture(const std::filesystem::path& file, std::string& error) {
    return SaveScreenshot(file, window_.DrawableWidth(), window_.DrawableHeight(), &error);
}

}  // namespace host
