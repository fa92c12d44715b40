#include "host/audio/sdl_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "host/core/resources.h"

namespace host {
namespace {

constexpr std::string_view kModule = "audio";
constexpr int kVoice = 0;
// While the stream is open, how often the mixer's thread looks whether the voice has fallen silent.
constexpr std::chrono::milliseconds kWatch{50};
#ifdef __EMSCRIPTEN__
constexpr bool kOwnThread = false;  // WebAssembly here runs no threads
#else
constexpr bool kOwnThread = true;
#endif

// alsa-lib prints its errors on stderr itself ("ALSA lib pcm.c:2666: Unknown PCM default" where there is
// no sound card); they go to the mixer's log instead, as information: the mixer reports the failure
// that follows in its own words.
std::atomic<SdlMixer*> g_alsaListener{nullptr};

#ifndef __EMSCRIPTEN__
void AlsaMessage(const char* file, int line, const char* /*function*/, int /*err*/, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (SdlMixer* mixer = g_alsaListener.load())
        mixer->Hear("ALSA " + std::string(file ? file : "") + ":" + std::to_string(line) + ": " + text);
}
#endif

void RouteAlsaMessages([[maybe_unused]] bool route) {
#ifndef __EMSCRIPTEN__
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Only the library SDL loaded for its ALSA backend, if it did.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(route ? &AlsaMessage : nullptr);
    dlclose(alsa);
#endif
}

}  // namespace

void SdlMixer::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlMixer::SdlMixer(std::chrono::milliseconds linger) : linger_(linger) {
    // Given to the sound server with every stream (PulseAudio's and PipeWire's media.role).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, StreamRole);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quarro");
    // On this thread, as SDL's other subsystems are: SDL's start-up is not made to run on two at once.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(kModule, std::string("no sound device, playing without sound (") + SDL_GetError() + ")");
        unavailable_ = true;
        return;
    }
    audioStarted_ = true;
    g_alsaListener = this;
    RouteAlsaMessages(true);
    if (kOwnThread) thread_ = std::thread([this] { Run(); });
}

SdlMixer::~SdlMixer() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    } else if (open_) {
        CloseStream();
    }
    chunks_.clear();
    HandOverReports();
    if (!audioStarted_) return;
    RouteAlsaMessages(false);
    g_alsaListener = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::Play(const AudioClip& clip, float volume) {
    HandOverReports();
    if (clip.Empty()) return;
    {
        const std::lock_guard lock(mutex_);
        // A clip asked for while the game rests is not heard when it comes back.
        if (resting_ || unavailable_) return;
        pending_ = Request{(Resources::Root() / clip.path).string(), volume};
    }
    if (kOwnThread) {
        wake_.notify_all();
        return;
    }
    // Without a thread: the device is opened here, and stays open until the game rests.
    const Request request = std::move(*pending_);
    pending_.reset();
    if (!open_) {
        open_ = OpenStream();
        if (!open_) {
            unavailable_ = true;
            HandOverReports();
            return;
        }
        ++openings_;
    }
    Start(request);
    HandOverReports();
}

void SdlMixer::SetResting(bool resting) {
    HandOverReports();
    {
        const std::lock_guard lock(mutex_);
        resting_ = resting;
        if (resting) pending_.reset();
    }
    if (kOwnThread) {
        wake_.notify_all();
    } else if (resting && open_) {
        CloseStream();
        open_ = false;
    }
}

bool SdlMixer::StreamOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

int SdlMixer::StreamOpenings() const {
    const std::lock_guard lock(mutex_);
    return openings_;
}

void SdlMixer::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point silentSince = Clock::now();
    bool sounding = false;
    std::unique_lock lock(mutex_);
    // SDL_mixer is called without the lock, so that Play never waits for the device.
    const auto unlocked = [&lock](auto&& work) {
        lock.unlock();
        work();
        lock.lock();
    };
    while (!stopping_) {
        if (pending_) {
            const Request request = std::move(*pending_);
            pending_.reset();
            const bool wasOpen = open_;
            bool open = wasOpen;
            unlocked([&] {
                if (!open) open = OpenStream();
                if (open) Start(request);
            });
            open_ = open;
            if (open && !wasOpen) ++openings_;
            unavailable_ = !open;
            sounding = open;
        } else if (open_ && resting_) {
            unlocked([this] { CloseStream(); });
            open_ = false;
        } else if (!open_) {
            wake_.wait(lock);
        } else {
            // Open with nothing new to play: closed once the voice has been silent for the linger.
            bool playing = false;
            unlocked([&playing] { playing = Mix_Playing(kVoice) != 0; });
            if (pending_ || resting_ || stopping_) continue;
            const auto now = Clock::now();
            if (playing) {
                sounding = true;
                wake_.wait_for(lock, kWatch);
                continue;
            }
            if (sounding) {
                sounding = false;
                silentSince = now;
            }
            if (now - silentSince >= linger_) {
                unlocked([this] { CloseStream(); });
                open_ = false;
            } else {
                wake_.wait_for(lock, std::min<Clock::duration>(kWatch, silentSince + linger_ - now));
            }
        }
    }
    const bool open = open_;
    lock.unlock();
    if (open) CloseStream();
    chunks_.clear();
    // SDL keeps an error text for each thread that met one; a thread SDL did not start frees its own.
    SDL_TLSCleanup();
}

bool SdlMixer::OpenStream() {
    // The same format at every opening (SDL converts where the device differs), so that the clips
    // decoded for an earlier stream still fit. Short buffers keep a click close to the tap that caused it.
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, 0) != 0) {
        Report(LogLevel::Warning,
               std::string("no sound device, playing without sound (") + Mix_GetError() + ")");
        return false;
    }
    Mix_AllocateChannels(1);
    return true;
}

void SdlMixer::CloseStream() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
}

void SdlMixer::Start(const Request& request) {
    Mix_Chunk* chunk = Chunk(request.file);
    if (!chunk) return;
    Mix_HaltChannel(kVoice);
    Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(kVoice, chunk, 0) >= 0) ++clipsStarted_;
}

Mix_Chunk* SdlMixer::Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Report(LogLevel::Warning, "cannot decode " + file + ": " + Mix_GetError());
    return chunks_.emplace(file, chunk).first->second.get();
}

void SdlMixer::Hear(std::string libraryMessage) {
    Report(LogLevel::Info, std::move(libraryMessage));
}

void SdlMixer::Report(LogLevel level, std::string message) {
    const std::lock_guard lock(mutex_);
    reports_.push_back({level, std::string(kModule), std::move(message)});
}

void SdlMixer::HandOverReports() {
    std::vector<LogEntry> reports;
    {
        const std::lock_guard lock(mutex_);
        reports.swap(reports_);
    }
    for (const LogEntry& entry : reports) Log::Add(entry);
}

}  // namespace host
