#include "host/audio/sdl_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/core/log.h"
#include "host/core/resources.h"

namespace host {
namespace {

constexpr std::string_view kModule = "audio";
constexpr int kVoice = 0;

// The sound libraries under SDL write their own lines to stderr while a device is looked for (ALSA
// prints a dozen on a machine without a sound card); the one warning below says what matters.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

void SdlMixer::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlMixer::SdlMixer() {
    std::string failure;
    {
        const QuietStderr quiet;
        // Short buffers keep a click close to the tap that caused it.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        Log::Warning(kModule, "no sound device, playing without sound (" + failure + ")");
        return;
    }
    Mix_AllocateChannels(1);
    open_ = true;
}

SdlMixer::~SdlMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second.get();
    const std::string file = (Resources::Root() / clip.path).string();
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Warning(kModule, "cannot decode " + file + ": " + Mix_GetError());
    return chunks_.emplace(clip.path, chunk).first->second.get();
}

void SdlMixer::Play(const AudioClip& clip, float volume) {
    if (!open_ || clip.Empty()) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    Mix_HaltChannel(kVoice);
    Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(kVoice, chunk, 0) >= 0) ++clipsStarted_;
}

}  // namespace host
