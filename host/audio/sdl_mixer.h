// The sound device through SDL2_mixer, with one channel as the one voice. The device's stream is open
// only while a clip plays and a moment after (so that a run of taps keeps it), and never while the game
// rests (its window minimised): a game that makes no sound holds no stream at the sound server. The
// stream says it is a game's (its role, for the sound server's policies). On the desktop every SDL_mixer
// call is made on a thread of the mixer's own, so opening the device never holds up a frame; the web
// build has no threads, and opens the device on the caller when a clip first plays. A device that cannot
// be opened is logged once; the game is then silent.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/audio_mixer.h"
#include "host/core/log.h"

struct Mix_Chunk;

namespace host {

class SdlMixer final : public AudioMixer {
  public:
    static constexpr const char* StreamRole = "game";
    static constexpr std::chrono::milliseconds DefaultLinger{2000};

    // `linger`: how long the stream stays open after the voice falls silent.
    explicit SdlMixer(std::chrono::milliseconds linger = DefaultLinger);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    void Play(const AudioClip& clip, float volume) override;
    void SetResting(bool resting) override;

    // A message of a sound library, from whichever thread it speaks on: kept in the log as information.
    void Hear(std::string libraryMessage);

    // Whether the stream is open now, and how many times it was opened.
    bool StreamOpen() const;
    int StreamOpenings() const;
    // How many clips were handed to the device.
    int ClipsStarted() const { return clipsStarted_; }

  private:
    struct Request {
        std::string file;
        float volume;
    };
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };

    void Run();
    // On the mixer's thread, without the lock.
    bool OpenStream();
    void CloseStream();
    void Start(const Request& request);
    Mix_Chunk* Chunk(const std::string& file);
    void Report(LogLevel level, std::string message);
    // The reports of the mixer's thread, handed to the log on the caller's (the main) thread.
    void HandOverReports();

    const std::chrono::milliseconds linger_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;  // a newer clip replaces an older one not yet started: one voice
    bool resting_ = false;
    bool stopping_ = false;
    bool open_ = false;
    bool unavailable_ = false;  // the device could not be opened: not tried again
    int openings_ = 0;
    std::atomic<int> clipsStarted_{0};
    std::vector<LogEntry> reports_;
    bool audioStarted_ = false;  // SDL's audio subsystem, started and stopped on the owner's thread
    // The mixer's thread's own.
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // null: failed to decode
    std::thread thread_;  // last: started when everything above is ready
};

}  // namespace host
