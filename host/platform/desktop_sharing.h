// Desktop sharing: the capture is written to the data folder, the message goes on the clipboard and the
// picture opens in the desktop's default viewer, since a desktop has no share sheet.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/platform/sharing.h"

namespace host {

class DesktopSharing final : public Sharing {
  public:
    // Writes a PNG of the window to the file; false with the reason in `error`.
    using Capture = std::function<bool(const std::filesystem::path& file, std::string& error)>;

    explicit DesktopSharing(std::filesystem::path dataDir);

    // Installed by whoever owns the window; without one (headless) no picture is written.
    void SetCapture(Capture capture) { capture_ = std::move(capture); }

    // A name holding a path separator or ".." is refused: logged, nothing written, an empty path
    // returned. Headless, the path is returned and nothing written. A failed capture is logged and
    // removes the earlier picture, so that an old one is never shared as the new one.
    std::filesystem::path SaveScreenshot(std::string_view name) override;
    // Traced as "platform share <image> | <message> | <subject>". With SDL's video up, the message is
    // put on the clipboard and an existing picture opened (not from the offscreen driver, where nobody
    // would see it); the subject has no place on a desktop.
    void Share(const std::filesystem::path& image, std::string_view message,
               std::string_view subject) override;

  private:
    std::filesystem::path dataDir_;
    Capture capture_;
};

// Whether `name` names a file directly in a folder: not empty, no separator, no "..", no NUL.
bool IsPlainFileName(std::string_view name);
// "file://" and the absolute path, percent-encoded outside unreserved characters and "/".
std::string FileUrl(const std::filesystem::path& absolutePath);

}  // namespace host
