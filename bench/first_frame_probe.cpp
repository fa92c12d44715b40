// Preloaded into quarro by bench/first_frame.sh: writes the wall-clock time (ns since the epoch) at which
// the first SDL_GL_SwapWindow returned, the first presented frame, to $QUARRO_FIRST_FRAME_FILE, and
// ends the process there, so that no shutdown is timed.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (const char* path = std::getenv("QUARRO_FIRST_FRAME_FILE")) {
        if (FILE* out = std::fopen(path, "w")) {
            std::fprintf(
                out, "%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fclose(out);
        }
    }
    _exit(0);
}
