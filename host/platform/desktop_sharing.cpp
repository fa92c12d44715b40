/*
 * Saves a capture of the window as a PNG and offers a picture to the desktop through the clipboard
 * and the default viewer. SaveScreenshot chooses a path, lets the installed capture write a
 * partial file and renames it. Share checks that its picture exists, then posts the clipboard tool
 * and the opening of the viewer to the worker, whose job returns a completion that logs failures
 * and falls back to text. The capture and the worker may both be unset, and each method then does
 * only the part that needs neither.
 */
#include "host/platform/desktop_sharing.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/core/log.h"
#include "host/platform/local_time.h"
#include "host/platform/platform_trace.h"
#include "host/platform/process.h"

namespace host {
namespace {

constexpr std::string_view kModule = "sharing";

// Plain ASCII ranges, so the locale has no say. "/" is included because FileUrl must keep the
// path's separators.
bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// An unset variable and an empty one look the same to the callers.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_PICTURES_DIR from a user-dirs.dirs file: "$HOME/…" or an absolute path, in double quotes.
std::filesystem::path FromUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so a commented-out entry is passed over.
        if (line.rfind(kKey, 0) != 0) continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With a home of /home/u, "$HOME/Shots" loses its first five characters and becomes
        // "/home/u/Shots".
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            value = home + value.substr(5);
        }
        // A relative value is skipped and reading goes on, so the first absolute one wins.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

// The explicit length 3 keeps the NUL in the set; without it the view would end before that
// character. ".." is refused anywhere, so "a..b" fails too.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index. A space (0x20) becomes "%20", and
    // a UTF-8 letter of two bytes becomes two such groups.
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

std::filesystem::path PicturesFolder() {
    const std::string set = Environment("XDG_PICTURES_DIR");
    if (!set.empty() && set.front() == '/') return set;
    const std::string home = Environment("HOME");
    std::string config = Environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset. Without a home folder either, config stays
    // empty and user-dirs.dirs is not looked for.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        if (auto found = FromUserDirs(std::filesystem::path(config) / "user-dirs.dirs", home); !found.empty())
            return found;
    }
    if (home.empty()) return {};
    return std::filesystem::path(home) / "Pictures";
}

// The command does not name the picture; Share gives that to RunProcess beside it. An empty result
// makes Share use the text instead.
std::vector<std::string> ClipboardImageCommand(std::string_view videoDriver) {
    if (videoDriver == "x11" && OnPath("xclip"))
        return {"xclip", "-selection", "clipboard", "-t", "image/png", "-i"};
    if (videoDriver == "wayland" && OnPath("wl-copy")) return {"wl-copy", "--type", "image/png"};
    return {};
}

DesktopSharing::DesktopSharing(std::filesystem::path dataDir, std::filesystem::path pictures,
                               PlatformWorker* worker)
    : dataDir_(std::move(dataDir)), pictures_(std::move(pictures)), worker_(worker) {}

std::filesystem::path DesktopSharing::NewPicturePath(std::string_view name) const {
    const LocalDateTime t = ToLocalDateTime(std::chrono::system_clock::now());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    const std::string base = std::string(name) + stamp;
    std::error_code ec;
    auto file = pictures_ / (base + ".png");
    // The counter goes before the extension: when "shot-….png" is taken, "shot-…-2.png" is tried
    // next. An error from exists reads as "not there" and ends the loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = pictures_ / (base + "-" + std::to_string(n) + ".png");
    return file;
}

std::filesystem::path DesktopSharing::SaveScreenshot(std::string_view name) {
    if (!IsPlainFileName(name)) {
        Log::Error(kModule, "refused screenshot name \"" + std::string(name) + "\": not a plain file name");
        return {};
    }
    // The path is returned though no file was made, so a caller cannot take a non-empty path as
    // proof of a picture.
    if (!capture_) {
        const auto file = dataDir_ / (std::string(name) + ".png");
        Log::Info(kModule, "nothing is drawn; " + file.string() + " is not written");
        return file;
    }
    std::error_code fsError;
    if (!pictures_.empty()) std::filesystem::create_directories(pictures_, fsError);
    const auto file = pictures_.empty() ? dataDir_ / (std::string(name) + ".png") : NewPicturePath(name);
    // Written beside and moved into place, so that a viewer never opens half a file.
    auto partial = file;
    partial += ".part";
    std::string error;
    // The partial file lies in the same folder as the final one, so the rename stays on one file
    // system and replaces the target in one step.
    if (capture_(partial, error)) {
        std::filesystem::rename(partial, file, fsError);
        if (!fsError) return file;
        error = fsError.message();
    }
    Log::Error(kModule, "cannot write the screenshot " + file.string() + ": " + error);
    std::filesystem::remove(partial, fsError);
    std::filesystem::remove(file, fsError);
    // Returned after a failure too. With both files removed, Share finds no regular file there and
    // opens nothing.
    return file;
}

void DesktopSharing::Share(const std::filesystem::path& image, std::string_view message,
                           std::string_view subject) {
    TracePlatform("share", {image.string(), message, subject});
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: the request is only traced
    // Nobody sees a window of the offscreen driver, nor a viewer opened from it (screenshot runs, tests):
    // there the message goes on SDL's own clipboard and no program is started.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a worker nothing could run the programs, so that case is handled like the offscreen
    // driver.
    const bool seen = driver && std::string_view(driver) != "offscreen" && worker_;
    std::error_code error;
    const bool hasImage = !image.empty() && std::filesystem::is_regular_file(image, error);
    std::vector<std::string> clipboard =
        seen && hasImage ? ClipboardImageCommand(driver) : std::vector<std::string>{};
    // The message goes out at once only when no picture command was chosen; otherwise the
    // clipboard is left to the worker's job.
    if (clipboard.empty() && SDL_SetClipboardText(std::string(message).c_str()) != 0)
        Log::Warning(kModule, std::string("cannot put the message on the clipboard: ") + SDL_GetError());
    if (!hasImage) {
        Log::Warning(kModule, "no picture to open at " + image.string());
        return;
    }
    if (!seen) return;
    const auto absolute = std::filesystem::absolute(image, error);
    // Everything is captured by value because the job may run after this call and its arguments
    // are gone.
    worker_->Post([clipboard, picture = error ? image : absolute,
                   text = std::string(message)]() -> PlatformWorker::Completion {
        const bool copied = !clipboard.empty() && RunProcess(clipboard, picture) == 0;
        // SDL keeps its error text per thread, so it is read here, on the thread that made the
        // call, and carried along as a string.
        const std::string openError = SDL_OpenURL(FileUrl(picture).c_str()) == 0 ? "" : SDL_GetError();
        return [clipboard, copied, text, picture, openError] {
            // An empty command means Share already put the message on the clipboard; only a tool
            // that was tried and failed needs the text now.
            if (!clipboard.empty() && !copied) {
                Log::Warning(kModule, "cannot put the picture on the clipboard (" + clipboard[0] +
                                          "); the message goes there");
                SDL_SetClipboardText(text.c_str());
            }
            if (!openError.empty())
                Log::Warning(kModule, "cannot open " + picture.string() + ": " + openError);
        };
    });
}

}  // namespace host
