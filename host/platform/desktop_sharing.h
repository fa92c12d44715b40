// Desktop sharing: the capture is kept under the player's pictures folder with a name of its own, the
// picture goes on the clipboard (the message where no tool can offer a picture) and opens in the
// desktop's default viewer, since a desktop has no share sheet.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/platform/platform_worker.h"
#include "host/platform/sharing.h"

namespace host {

class DesktopSharing final : public Sharing {
  public:
    // Writes a PNG of the window to the file; false with the reason in `error`.
    using Capture = std::function<bool(const std::filesystem::path& file, std::string& error)>;

    // Without a pictures folder the capture is "<name>.png" in the data folder, replacing an earlier one.
    // With one, "<pictures>/<name>-<YYYY-MM-DD-HH-MM-SS>.png" of the local time (then "-2", "-3", … when
    // taken), the folder made when missing. `worker` starts the programs (null: none is started).
    explicit DesktopSharing(std::filesystem::path dataDir, std::filesystem::path pictures = {},
                            PlatformWorker* worker = nullptr);

    // Installed by whoever owns the window; without one (headless) no picture is written.
    void SetCapture(Capture capture) { capture_ = std::move(capture); }
    void SetWorker(PlatformWorker* worker) { worker_ = worker; }

    // A name holding a path separator or ".." is refused: logged, nothing written, an empty path
    // returned. Headless, the data folder's path is returned and nothing written. A failed capture is
    // logged and leaves no file, so that an old one is never shared as the new one.
    std::filesystem::path SaveScreenshot(std::string_view name) override;
    // Traced as "platform share <image> | <message> | <subject>". With SDL's video up (not its offscreen
    // driver, where nobody would see it), the picture goes on the clipboard as image/png through xclip
    // (X11) or wl-copy (Wayland), whose helper keeps it there after the game exits; without them, or
    // without a picture, the message goes there as text. The picture then opens. The subject has no
    // place on a desktop.
    void Share(const std::filesystem::path& image, std::string_view message,
               std::string_view subject) override;

  private:
    std::filesystem::path NewPicturePath(std::string_view name) const;

    std::filesystem::path dataDir_;
    std::filesystem::path pictures_;
    PlatformWorker* worker_;
    Capture capture_;
};

// Whether `name` names a file directly in a folder: not empty, no separator, no "..", no NUL.
bool IsPlainFileName(std::string_view name);
// "file://" and the absolute path, percent-encoded outside unreserved characters and "/".
std::string FileUrl(const std::filesystem::path& absolutePath);
// The player's pictures folder: XDG_PICTURES_DIR from the environment or from user-dirs.dirs (in
// XDG_CONFIG_HOME, else ~/.config), else ~/Pictures. Empty when no home folder is known.
std::filesystem::path PicturesFolder();
// The command that puts the PNG file on the clipboard for this SDL video driver ("x11", "wayland"), or
// nothing.
std::vector<std::string> ClipboardImageCommand(std::string_view videoDriver);

}  // namespace host
