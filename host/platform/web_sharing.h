// Sharing in the page: the capture is written to the data folder as on the desktop, and the browser's
// share sheet (Web Share) gets the picture, the message and the subject; a browser that cannot share a
// file offers the picture as a download and puts the message on its clipboard.
#pragma once

#include <filesystem>
#include <string_view>

#include "host/platform/desktop_sharing.h"
#include "host/platform/sharing.h"

namespace host {

class WebSharing final : public Sharing {
  public:
    explicit WebSharing(std::filesystem::path dataDir) : files_(std::move(dataDir)) {}

    // Writes a PNG of the canvas; false with the reason in `error`.
    void SetCapture(DesktopSharing::Capture capture) { files_.SetCapture(std::move(capture)); }

    // As DesktopSharing's: a name that is not a plain file name is refused.
    std::filesystem::path SaveScreenshot(std::string_view name) override {
        return files_.SaveScreenshot(name);
    }
    // Traced as "platform share <image> | <message> | <subject>", then handed to the browser (an empty
    // subject is left out).
    void Share(const std::filesystem::path& image, std::string_view message,
               std::string_view subject) override;

  private:
    DesktopSharing files_;  // the captures, written the desktop's way
};

}  // namespace host
