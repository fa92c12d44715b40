// The page's browser: a web address opens in a new tab that cannot reach back into the game's page.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <string>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"
#include "host/platform/sdl_browser.h"

namespace host {
namespace {

// 1 when the browser opened it (a popup blocker may not, without the user's recent gesture). With
// "noopener" window.open returns null either way, so a blocked tab cannot be told apart: 1 then too.
// The body is JavaScript.
// clang-format off
EM_JS(int, quarro_open_url, (const char* address), {
    try {
        window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        console.warn("quarro: cannot open a tab: " + e);
        return 0;
    }
});
// clang-format on

}  // namespace

void SdlBrowser::OpenUrl(std::string_view address) {
    if (!IsWebAddress(address)) {
        Log::Warning("browser", "refused to open \"" + std::string(address) +
                                    "\": only http and https addresses are opened");
        return;
    }
    TracePlatform("open-url", {address});
    // Headless, nothing is shown: the address is only traced, as on the desktop.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const std::string url(address);
    if (!quarro_open_url(url.c_str())) Log::Warning("browser", "could not open " + url);
}

}  // namespace host
