/*
 * Checks and traces a web address on the calling thread, then has the worker open it; only a
 * failure comes back, as a warning in the log.
 */
#include "host/platform/sdl_browser.h"

#include <SDL2/SDL.h>

#include <string>

#include "host/core/log.h"
#include "host/platform/platform_trace.h"

namespace host {

void SdlBrowser::OpenUrl(std::string_view address) {
    if (!IsWebAddress(address)) {
        Log::Warning("browser", "refused to open \"" + std::string(address) +
                                    "\": only http and https "
                                    "addresses are opened");
        return;
    }
    TracePlatform("open-url", {address});
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::string_view(driver) == "offscreen" || !worker_) return;
    // The job owns a copy, since the view may be gone when it runs.
    worker_->Post([url = std::string(address)]() -> PlatformWorker::Completion {
        if (SDL_OpenURL(url.c_str()) == 0) return {};
        // SDL keeps its error per thread, so it is read here and not in the completion.
        const std::string reason = SDL_GetError();
        return [url, reason] { Log::Warning("browser", "could not open " + url + ": " + reason); };
    });
}

}  // namespace host
