/*
 * Saves a window capture under the data folder and hands a picture and message to the desktop.
 * SaveScreenshot checks the name, lets the installed capture callback write a partial file and
 * renames it into place; its path can then go to Share, which fills the clipboard and opens the
 * viewer. Share depends on SDL's video state, while saving depends only on whether a callback is
 * set.
 */
#include "host/platform/desktop_sharing.h"

#include <SDL2/SDL.h>

#include <system_error>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"

namespace host {
namespace {

constexpr std::string_view kModule = "sharing";

// Explicit ranges keep the test independent of the locale, unlike isalnum. The slash is let
// through so that folders stay readable in the URL.
bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    // The length 3 is given because the set contains a NUL, at which a plain C string would end.
    // Two dots are refused anywhere, so "a..b" fails too.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Works on bytes, taken as unsigned so that the shift gives an index from 0 to 15. A space
    // (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
    for (const unsigned char c : absolutePath.string()) {
        if (Unreserved(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

DesktopSharing::DesktopSharing(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

std::filesystem::path DesktopSharing::SaveScreenshot(std::string_view name) {
    if (!IsPlainFileName(name)) {
        Log::Error(kModule, "refused screenshot name \"" + std::string(name) + "\": not a plain file name");
        return {};
    }
    const auto file = dataDir_ / (std::string(name) + ".png");
    if (!capture_) {
        Log::Info(kModule, "nothing is drawn; " + file.string() + " is not written");
        return file;
    }
    // Written beside and moved over the earlier picture, so that a viewer never opens half a file.
    auto partial = file;
    // For "shot" this gives "shot.png.part" next to "shot.png"; staying in one folder lets the
    // rename replace the old picture in one step.
    partial += ".part";
    std::string error;
    std::error_code fsError;
    if (capture_(partial, error)) {
        std::filesystem::rename(partial, file, fsError);
        if (!fsError) return file;
        error = fsError.message();
    }
    Log::Error(kModule, "cannot write the screenshot " + file.string() + ": " + error);
    // Reached when the capture or the rename failed. The path is still returned, but no file
    // should be left there, and Share then logs that there is no picture.
    std::filesystem::remove(partial, fsError);
    std::filesystem::remove(file, fsError);
    return file;
}

void DesktopSharing::Share(const std::filesystem::path& image, std::string_view message,
                           std::string_view subject) {
    // Traced before any early return, so the request is recorded whatever the desktop can do with
    // it.
    TracePlatform("share", {image.string(), message, subject});
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: the request is only traced
    if (SDL_SetClipboardText(std::string(message).c_str()) != 0)
        Log::Warning(kModule, std::string("cannot put the message on the clipboard: ") + SDL_GetError());
    // The clipboard is already filled by now, so a missing picture does not cost the user the
    // message.
    std::error_code error;
    if (image.empty() || !std::filesystem::is_regular_file(image, error)) {
        Log::Warning(kModule, "no picture to open at " + image.string());
        return;
    }
    // Nobody sees a window of the offscreen driver, nor a viewer opened from it (screenshot runs, tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") return;
    // A file URL needs an absolute path; if none can be formed, the path is passed as it came.
    const auto absolute = std::filesystem::absolute(image, error);
    if (SDL_OpenURL(FileUrl(error ? image : absolute).c_str()) != 0)
        Log::Warning(kModule, "cannot open " + image.string() + ": " + SDL_GetError());
}

}  // namespace host
