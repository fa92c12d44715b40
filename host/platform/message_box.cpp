/*
 * SDL returns 0 on success, so false also covers a missing display.
 */
#include "host/platform/message_box.h"

#include <SDL2/SDL.h>

namespace host {

bool ShowMessageBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace host
