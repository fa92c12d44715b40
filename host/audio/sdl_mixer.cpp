#include "host/audio/sdl_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "host/core/log.h"
#include "host/core/resources.h"

namespace host {
namespace {

constexpr std::string_view kModule = "audio";
constexpr int kVoice = 0;

}  // namespace

void SdlMixer::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlMixer::SdlMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(kModule, std::string("no sound device: ") + SDL_GetError());
        return;
    }
    // Short buffers keep a click close to the tap that caused it.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(kModule, std::string("cannot open the sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
