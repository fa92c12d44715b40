// Where the desktop window opens: the largest portrait size of the default's shape that fits the
// display's usable area (never larger than the default), or the size and place the player last gave it
// when that still fits on a display; and the file that remembers them.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

namespace host {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Frame of the window manager around the window's own area (title bar on top).
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The largest size of `wanted`'s shape within `room`, at most `wanted`.
WindowRect FitPortrait(int wantedWidth, int wantedHeight, int roomWidth, int roomHeight);

// The window's own area inside `usable` (a display's usable area, in screen coordinates): of `wanted`'s
// size and shape where it fits with its frame, else the largest that does; centred.
WindowRect PlaceOnDisplay(int wantedWidth, int wantedHeight, const WindowRect& usable,
                          const WindowBorders& borders);

// Whether the window's own area and its frame lie inside one of the displays' usable areas.
bool FitsOnADisplay(const WindowRect& window, const WindowBorders& borders,
                    std::span<const WindowRect> usable);

// The remembered window: "window.json" in the data folder, {"x":…, "y":…, "width":…, "height":…}.
// Nothing for a missing, unreadable or implausible file.
std::optional<WindowRect> LoadWindowRect(const std::filesystem::path& file);
// Logs a failure.
void SaveWindowRect(const std::filesystem::path& file, const WindowRect& rect);

}  // namespace host
