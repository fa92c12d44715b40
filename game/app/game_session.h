// One running game: the engine with its stages, the services and the loaded main scene. The
// executable, the integration tests, the bot and the benchmarks all drive the game through this.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/flow/store_checkpoints.h"
#include "host/app/input_script.h"
#include "host/audio/audio_mixer.h"
#include "host/core/engine.h"
#include "host/physics/physics_world.h"
#include "host/platform/analytics.h"
#include "host/platform/browser.h"
#include "host/platform/clock.h"
#include "host/platform/local_notifications.h"
#include "host/platform/localization.h"
#include "host/platform/manual_clock.h"
#include "host/platform/platform_worker.h"
#include "host/platform/sharing.h"
#include "host/render/render_backend.h"
#include "host/render/renderer.h"
#include "host/store/save_file.h"
#include "host/store/sqlite_store.h"
#include "host/tween/tween_stage.h"
#include "host/ui/canvas_renderer.h"
#include "host/ui/event_system.h"

namespace Quarro {

struct SessionOptions {
    std::filesystem::path dataDir;
    // Services to use instead of the real ones (tests); null means the desktop implementation.
    host::Analytics* analytics = nullptr;
    host::Clock* clock = nullptr;
    host::Localization* localization = nullptr;
    host::Sharing* sharing = nullptr;
    host::LocalNotifications* notifications = nullptr;
    host::Browser* browser = nullptr;
    // The sound device; null means a silent one that opens none (headless; tests give a recording one).
    host::AudioMixer* mixer = nullptr;
    // The local time before frame 0 of a clock that then advances with the frame time (--clock),
    // instead of the system's. Ignored when `clock` is given.
    std::optional<host::Clock::TimePoint> clockStart{};
    // That clock stands for the system's (a recorded session's: set again from the system's when the
    // two drift apart), so reminders may be left to the user's service manager as on the system's.
    bool clockFollowsSystem = false;
    // Its save and reminders filled with the save file's values and reminders as opened, before the game
    // reads or writes any (a recording's snapshot).
    host::ScriptHeader* startState = nullptr;
    // Due reminders shown on the desktop (libnotify), and timers booked with the user's service manager
    // when the clock is the system's. Off: requests are kept and traced only.
    bool desktopNotifications = false;
    // Renderer backend; null means the null backend (headless).
    host::RenderBackend* backend = nullptr;
};

class GameSession {
  public:
    static constexpr const char* MainScene = "scenes/main.json";
    static constexpr float FrameTime = 1.0f / 60.0f;

    // Loads the scene; throws host::AssetError for a malformed asset.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void Frame(float delta = FrameTime);
    host::Engine& Engine() { return engine_; }
    // Makes the session's engine current until the scope ends: the game's static faces (the managers,
    // the services, the events) then answer for this session.
    host::Engine::Scope Use() { return host::Engine::Scope(engine_); }
    host::KeyValueStore& Store() { return *store_; }
    // At exit: takes the platform worker's last results, checkpoints and waits until every write is in
    // the file, or has been given up after some time of failing (logged). False when some progress could not
    // be saved. Ends the store's writes.
    bool FinishSaving();
    // The save file's and the analytics log's writers rest while no frame runs (see FrameClient::Rest).
    void Rest(bool resting);
    bool Resting() const { return resting_; }
    host::Renderer& Renderer() { return *renderer_; }
    host::CanvasRenderer& Ui() { return *ui_; }
    int FramesRun() const { return frames_; }
    // The clock that follows the frames (--clock, or one asked for by the script); null on the system's.
    host::ManualClock* FrameClock();
    // Runs the calls to the desktop (notifications, timers, the browser) off the frame; its results are
    // taken first in each frame.
    host::PlatformWorker& Worker();

  private:
    class Services;
    std::unique_ptr<host::SaveFile> store_;
    std::unique_ptr<Services> services_;
    host::Engine engine_;
    host::EventSystem events_;
    host::PhysicsWorld physics_;
    host::TweenStage tweens_;
    std::unique_ptr<StoreCheckpoints> checkpoints_;
    std::unique_ptr<host::RenderBackend> ownBackend_;
    std::unique_ptr<host::Renderer> renderer_;
    std::unique_ptr<host::CanvasRenderer> ui_;
    int frames_ = 0;
    bool resting_ = false;
    bool savingFinished_ = false;
    bool savedAll_ = false;
};

}  // namespace Quarro
