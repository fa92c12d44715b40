/*
 * Works out window rectangles in integer arithmetic and keeps one in a small JSON file.
 * PlaceOnDisplay takes the frame's borders off the usable area, lets FitPortrait choose the size,
 * then centres it. FitsOnADisplay tests a rectangle, frame included, against the displays, and
 * loading rejects implausible values before a caller sees them.
 */
#include "host/app/window_placement.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "host/core/log.h"

namespace host {

// Wanting 540×960 in a room of 1000×720 leaves w = 540 and h = 720; the height is short, so the
// result is 405×720. The products are taken in long long so that they cannot overflow int.
WindowRect FitPortrait(int wantedWidth, int wantedHeight, int roomWidth, int roomHeight) {
    if (wantedWidth <= 0 || wantedHeight <= 0) return {};
    const long long w = std::max(0, std::min(wantedWidth, roomWidth));
    const long long h = std::max(0, std::min(wantedHeight, roomHeight));
    // Whichever side is short decides; the other follows the shape, rounded down so that it fits.
    if (w * wantedHeight <= h * wantedWidth)
        return {0, 0, static_cast<int>(w), static_cast<int>(w * wantedHeight / wantedWidth)};
    return {0, 0, static_cast<int>(h * wantedWidth / wantedHeight), static_cast<int>(h)};
}

// With a 30-high title bar on a 1920×1040 area at the origin, 540×960 lands at x = 690, y = 55.
WindowRect PlaceOnDisplay(int wantedWidth, int wantedHeight, const WindowRect& usable,
                          const WindowBorders& borders) {
    const int roomWidth = usable.width - borders.left - borders.right;
    const int roomHeight = usable.height - borders.top - borders.bottom;
    WindowRect rect = FitPortrait(wantedWidth, wantedHeight, roomWidth, roomHeight);
    rect.x = usable.x + borders.left + (roomWidth - rect.width) / 2;
    rect.y = usable.y + borders.top + (roomHeight - rect.height) / 2;
    return rect;
}

// Touching edges count as inside. A window straddling two displays fits neither, and an empty list
// gives false.
bool FitsOnADisplay(const WindowRect& window, const WindowBorders& borders,
                    std::span<const WindowRect> usable) {
    const int left = window.x - borders.left, top = window.y - borders.top;
    const int right = window.x + window.width + borders.right,
              bottom = window.y + window.height + borders.bottom;
    return std::any_of(usable.begin(), usable.end(), [&](const WindowRect& d) {
        return left >= d.x && top >= d.y && right <= d.x + d.width && bottom <= d.y + d.height;
    });
}

std::optional<WindowRect> LoadWindowRect(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which number() rejects because
    // it is not an object.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto number = [&](const char* key) -> std::optional<int> {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer()) return std::nullopt;
        const auto v = doc[key].get<long long>();
        if (v < -100000 || v > 100000) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
    if (!x || !y || !w || !h || *w < 90 || *h < 160) {
        Log::Info("window", "ignoring the remembered window in " + file.string());
        return std::nullopt;
    }
    return WindowRect{*x, *y, *w, *h};
}

// Writing to a side file and renaming it over the real one keeps the earlier contents when the
// write fails.
void SaveWindowRect(const std::filesystem::path& file, const WindowRect& rect) {
    const nlohmann::json doc = {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
    auto partial = file;
    partial += ".part";
    std::error_code ec;
    {
        std::ofstream out(partial, std::ios::trunc);
        out << doc.dump() << "\n";
        // A failed open or write also shows here, since the stream keeps its error state.
        if (!out.flush()) {
            Log::Warning("window", "cannot remember the window in " + file.string());
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    // The block above has closed the stream, so the file is complete before it takes the real
    // name.
    std::filesystem::rename(partial, file, ec);
    if (ec) Log::Warning("window", "cannot remember the window in " + file.string() + ": " + ec.message());
}

}  // namespace host
