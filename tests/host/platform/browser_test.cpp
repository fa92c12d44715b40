/*
 * Tests which addresses count as web addresses and what the desktop browser does with one of each
 * kind. An accepted address is written to the platform trace, a refused one to the log as a
 * warning, and the test reads both back.
 */
#include "host/platform/browser.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"
#include "host/platform/sdl_browser.h"

namespace host {
namespace {

TEST(BrowserTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    // The scheme matches in any letter case, and a port, query and fragment are accepted. A
    // missing host, a user part, a space or a line break each make an address fail.
    const Case cases[] = {
        {"https://quarro.org/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com:8443/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"quarro.org/privacy", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

// Kept outside the test because the sink is a plain function, which cannot capture a local
// variable.
std::vector<std::string> lines;
void Record(std::string_view line) {
    lines.emplace_back(line);
}

TEST(BrowserTest, TheDesktopBrowserTracesWhatItOpensAndLogsWhatItRefuses) {
    lines.clear();
    Log::Clear();
    Log::SetEcho(false);
    SetPlatformTraceSink(&Record);
    SdlBrowser browser;  // SDL's video is not up: nothing is really opened
    browser.OpenUrl("https://quarro.org/privacy");
    browser.OpenUrl("file:///etc/passwd");
    // The sink and the echo are shared settings, so both are put back before the checks.
    SetPlatformTraceSink(nullptr);
    Log::SetEcho(true);
    // Comparing the whole list also proves that the refused address left no trace line.
    EXPECT_EQ(lines, std::vector<std::string>{"platform open-url https://quarro.org/privacy"});
    EXPECT_EQ(Log::Count(LogLevel::Warning, "refused to open \"file:///etc/passwd\""), 1);
}

}  // namespace
}  // namespace host
