// Where the window opens: the fit to a display's usable area, with and without a window manager's frame,
// and the remembered window's file.
#include "host/app/window_placement.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <ostream>

#include "host/core/log.h"

namespace host {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// WindowRect. Without it a failed comparison would not print the rectangle in this readable form.
void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}
}  // namespace host

namespace {

using host::WindowBorders;
using host::WindowRect;

// Rectangles are written x, y, width, height and describe the window without its frame. Borders
// begin with the top, where the title bar is.
struct FitCase {
    const char* what;
    WindowRect usable;
    WindowBorders frame;
    WindowRect expected;
};

class PlaceOnDisplayTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PlaceOnDisplayTest, TheWindowAndItsFrameFitCentredAtMostTheDefault) {
    const FitCase& c = GetParam();
    const WindowRect placed = host::PlaceOnDisplay(540, 960, c.usable, c.frame);
    EXPECT_EQ(placed, c.expected) << c.what;
    const WindowRect displays[] = {c.usable};
    EXPECT_TRUE(host::FitsOnADisplay(placed, c.frame, displays)) << c.what;
}

// In the second case 736 - 37 - 1 = 698 rows are left, and 698 * 9 / 16 gives a width of 392. With
// its side borders the window is 394 wide, so it starts at (1366 - 394) / 2 + 1 = 487, and below
// panel and title bar at 32 + 37 = 69. Fractions are cut off, as 533 for 533.3 in the last case
// shows.
INSTANTIATE_TEST_SUITE_P(
    Displays, PlaceOnDisplayTest,
    ::testing::Values(
        FitCase{"1366x768, no frame", {0, 0, 1366, 768}, {}, {467, 0, 432, 768}},
        FitCase{"1366x768 under a 32 px panel, a 37 px title bar",
                {0, 32, 1366, 736},
                {37, 1, 1, 1},
                {487, 69, 392, 698}},
        FitCase{"1920x1080 has room: the default", {0, 0, 1920, 1080}, {30, 0, 0, 0}, {690, 75, 540, 960}},
        FitCase{"a second display to the right", {1920, 0, 1280, 720}, {}, {2357, 0, 405, 720}},
        FitCase{"a landscape strip narrower than tall is wide", {0, 0, 300, 2000}, {}, {0, 733, 300, 533}}));

TEST(WindowFits, OnlyWhenTheFrameToo) {
    const WindowRect displays[] = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    // The title bar takes the 30 rows above y, so y = 50 reaches up to 20 and fits, while y = 20
    // would reach up to -10.
    EXPECT_TRUE(host::FitsOnADisplay({100, 50, 360, 640}, {30, 0, 0, 0}, displays));
    EXPECT_FALSE(host::FitsOnADisplay({100, 20, 360, 640}, {30, 0, 0, 0}, displays))
        << "title bar above the top";
    EXPECT_TRUE(host::FitsOnADisplay({1500, 40, 540, 960}, {}, displays)) << "on the second display";
    // The right edge lies at 1200 + 540 = 1740, past the first display's 1366; one display has to
    // hold the whole window.
    EXPECT_FALSE(host::FitsOnADisplay({1200, 40, 540, 700}, {}, displays)) << "across two displays";
}

TEST(RememberedWindow, RoundTripsAndIgnoresWhatIsNotAWindow) {
    host::Log::SetEcho(false);
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("window-test-" + std::to_string(::getpid()) + ".json");
    // A negative position is valid, as a window may lie on a display left of the main one.
    host::SaveWindowRect(file, {-20, 40, 360, 640});
    EXPECT_EQ(host::LoadWindowRect(file), (WindowRect{-20, 40, 360, 640}));
    // Among the refused texts are a missing height, a width given as a string, a window too small
    // to use and a position beyond the range of an int.
    for (const char* text :
         {"", "{", "[]", R"({"x":1,"y":2,"width":360})", R"({"x":1,"y":2,"width":"360","height":640})",
          R"({"x":1,"y":2,"width":3,"height":6})", R"({"x":1e12,"y":2,"width":360,"height":640})"}) {
        std::ofstream(file) << text;
        EXPECT_FALSE(host::LoadWindowRect(file)) << text;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(host::LoadWindowRect(file)) << "missing";
    host::Log::SetEcho(true);
}

}  // namespace
