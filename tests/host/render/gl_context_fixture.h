// A real SDL window with a GL context for render tests: an X window when a display is there (Xvfb
// in CI), SDL's offscreen driver (EGL) otherwise.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class GlWindow {
  public:
    static constexpr int Width = 270;
    static constexpr int Height = 480;

    // OpenGL ES 3.0 if it can be had, else desktop 3.3 core; `desktopOnly` asks for desktop GL alone.
    bool Open(std::string& error, bool desktopOnly = false) {
        return Open(error, Width, Height, desktopOnly);
    }

    // A window of width × height pixels; the screen size follows it.
    bool Open(std::string& error, int width, int height, bool desktopOnly = false) {
        const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (!haveDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        for (const bool desktop : {false, true}) {
            if (desktopOnly && !desktop) continue;
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                       height, SDL_WINDOW_OPENGL);
            if (window_) context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            error = std::string("GL context: ") + SDL_GetError();
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!context_) return false;
        driver_ = SDL_GetCurrentVideoDriver();
        return true;
    }

    void Close() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Swap() { SDL_GL_SwapWindow(window_); }
    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
    const std::string& Driver() const { return driver_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string driver_;
};
