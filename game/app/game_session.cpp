/*
 * Builds a playable session, runs its frames and takes it down in a fixed order. The save file is
 * opened first, then the services that write to it, then the engine, whose service slots and
 * stages are filled before the scene loads. Frame advances the engine and, where there is one, the
 * manual clock. At the end the stages leave the engine, the worker is drained and the save file is
 * closed, and only then do the renderers go.
 */
#include "game/app/game_session.h"

#include <sqlite3.h>

#include <optional>

#include "framework/core/auto_loader.h"
#include "game/app/registration.h"
#include "game/generation/template_check.h"
#include "game/hole/game_layers.h"
#include "host/audio/silent_mixer.h"
#include "host/core/resources.h"
#include "host/physics/physics_settings.h"
#include "host/platform/desktop_notifiers.h"
#include "host/platform/desktop_sharing.h"
#include "host/platform/json_lines_analytics.h"
#include "host/platform/json_localization.h"
#include "host/platform/sdl_browser.h"
#include "host/platform/stored_notifications.h"
#include "host/platform/system_clock.h"
#include "host/render/null_render_backend.h"
#include "host/store/prefs.h"
#include "host/store/save_file.h"
#include "host/store/sqlite_store.h"

namespace Quarro {

// The desktop services, installed on the session's engine; they outlive it.
class GameSession::Services {
  public:
    // A given clock wins, then a manual one begun at clockStart, then the system's. The
    // initialisers rely on the order of the members below: frameClock_ is ready before clock_
    // looks at it, and clock_ before analytics_ takes it. browser_ gets only the address of
    // worker_, which is constructed after it.
    Services(const SessionOptions& options, host::SaveFile& store)
        : frameClock_(options.clockStart && !options.clock
                          ? std::optional<host::ManualClock>(*options.clockStart)
                          : std::nullopt),
          clock_(options.clock ? options.clock
                 : frameClock_ ? static_cast<host::Clock*>(&*frameClock_)
                               : &systemClock_),
          analytics_(options.dataDir, *clock_),
          sharing_(options.dataDir),
          browser_(&worker_),
          options_(options),
          store_(store) {
        if (options.desktopNotifications) {
            presenter_.emplace();
            // Timers are booked only if the session's clock is the system's or stands for it; on
            // another clock their due times would mean nothing to the service manager. The prefix
            // reduces a hash of the data folder's path to below 1000000, so different folders
            // usually get different prefixes.
            if (clock_ == &systemClock_ || (frameClock_ && options.clockFollowsSystem))
                timers_.emplace(
                    "quarro-" + std::to_string(std::hash<std::string>{}(options.dataDir.string()) % 1000000) +
                        "-",
                    options.dataDir / "reminders-shown");
        }
        if (!options.notifications)
            notifications_.emplace(&store, *clock_, presenter_ ? &*presenter_ : nullptr,
                                   timers_ ? &*timers_ : nullptr, &worker_);
        // The desktop texts are read only when no others are given.
        if (!options.localization) localization_.emplace();
    }

    // Fills the current engine's service slots; they end with it.
    void Install() {
        host::Prefs::Set(&store_);
        host::Clock::Set(clock_);
        // The optional is filled in the constructor exactly when no notifications were given, so
        // it is never dereferenced empty. The same holds for localization_ below.
        host::LocalNotifications::Set(options_.notifications ? options_.notifications : &*notifications_);
        host::Browser::Set(options_.browser ? options_.browser : &browser_);
        host::AudioMixer::Set(&Mixer());
        host::Analytics::Set(options_.analytics ? options_.analytics : &analytics_);
        host::Localization::Set(options_.localization ? options_.localization : &*localization_);
        host::Sharing::Set(options_.sharing ? options_.sharing : &sharing_);
    }

    // The desktop service, to run as a frame stage; null when the caller gave one.
    host::StoredNotifications* Notifications() { return notifications_ ? &*notifications_ : nullptr; }
    host::ManualClock* FrameClock() { return frameClock_ ? &*frameClock_ : nullptr; }
    host::JsonLinesAnalytics& Analytics() { return analytics_; }
    host::AudioMixer& Mixer() { return options_.mixer ? *options_.mixer : mixer_; }
    host::PlatformWorker& Worker() { return worker_; }

  private:
    host::SystemClock systemClock_;
    // clock_ may point into this optional or at systemClock_, so neither may be replaced while the
    // services live.
    std::optional<host::ManualClock> frameClock_;
    host::Clock* clock_;
    host::JsonLinesAnalytics analytics_;
    std::optional<host::JsonLocalization> localization_;
    host::DesktopSharing sharing_;
    std::optional<host::LibnotifyPresenter> presenter_;
    std::optional<host::SystemdReminderTimers> timers_;
    std::optional<host::StoredNotifications> notifications_;
    host::SdlBrowser browser_;
    host::SilentMixer mixer_;
    SessionOptions options_;
    // Owned by the session, which declares its store before its services and so destroys it after
    // them.
    host::KeyValueStore& store_;
    // The last member, so the first to end: it finishes its jobs while what they call still exists.
    host::PlatformWorker worker_;
};

namespace {

// Opens the save file in the data folder. The snapshot for a recording is read straight from the
// SQLite store, before SaveFile takes that over and before the game can change a value.
std::unique_ptr<host::SaveFile> OpenStore(const SessionOptions& options) {
    std::unique_ptr<host::SqliteStore> store = host::SqliteStore::Open(options.dataDir);
    if (options.startState) {
        long long nextId = 0;
        for (const host::ReminderRow& row : store->Reminders(nextId))
            options.startState->reminders.push_back({row.due, row.title, row.subtitle, row.body});
        store->ForEachEntry([&](const host::SqliteStore::Entry& entry) {
            host::SavedValue value;
            value.key = std::string(entry.key);
            if (entry.type == SQLITE_INTEGER) {
                value.integer = entry.integer;
            } else if (entry.type == SQLITE_TEXT) {
                value.isText = true;
                value.text = std::string(entry.text);
            } else {
                // Leaves the lambda only: this entry is skipped and the walk goes on with the
                // next.
                return;  // the game writes integers and texts only
            }
            options.startState->save.push_back(std::move(value));
        });
    }
    return std::make_unique<host::SaveFile>(std::move(store));
}

}  // namespace

GameSession::GameSession(const SessionOptions& options)
    : store_(OpenStore(options)),
      services_(std::make_unique<Services>(options, *store_)),
      events_(engine_),
      physics_(engine_) {
    // The static Set calls in Install act on the current engine, so the scope must come first. It
    // lasts to the end of the constructor and covers the loading of the scene too.
    const host::Engine::Scope scope(engine_);
    services_->Install();
    RegisterAllTypes();
    engine_.AddStage(tweens_);
    engine_.AddStage(services_->Worker());
    if (host::StoredNotifications* notifications = services_->Notifications())
        engine_.AddStage(*notifications);
    // Made here rather than in the initialiser list, and taken off the engine again in the
    // destructor before it is reset.
    checkpoints_ = std::make_unique<StoreCheckpoints>(*store_);
    engine_.AddStage(*checkpoints_);
    host::RenderBackend* backend = options.backend;
    if (!backend) {
        // Owned by the session only in this case; a backend from the options stays the caller's
        // and must outlive the renderer.
        ownBackend_ = std::make_unique<host::NullRenderBackend>();
        backend = ownBackend_.get();
    }
    renderer_ = std::make_unique<host::Renderer>(engine_, *backend);
    ui_ = std::make_unique<host::CanvasRenderer>(engine_);
    renderer_->AddOverlay(*ui_);

    // The layer names are checked before the settings reach the physics world, and both steps come
    // before the scene is loaded into it.
    const host::PhysicsSettings physicsSettings = host::PhysicsSettings::Load();
    GameLayers::CheckNames(physicsSettings, std::string(host::PhysicsSettings::DefaultPath));
    physicsSettings.Apply(physics_);
    // The hook has to be added before the hooks run, and they run before the main scene loads.
    engine_.AddStartupHook(&Tessel::Core::AutoLoader::LoadAutoLoadableObjects);
    engine_.RunStartupHooks();
    host::Resources::LoadScene(engine_, MainScene);
    TemplateCheck::Run(engine_);
}

// The engine keeps references to the stages, so they are removed before their owners go. Members
// are destroyed in reverse order, so the engine ends before the services and the store, which it
// may still use until then.
GameSession::~GameSession() {
    const host::Engine::Scope scope(engine_);
    if (host::StoredNotifications* notifications = services_->Notifications())
        engine_.RemoveStage(*notifications);
    engine_.RemoveStage(services_->Worker());
    engine_.RemoveStage(*checkpoints_);
    checkpoints_.reset();
    FinishSaving();
    ui_.reset();
    renderer_.reset();
}

// The work is done once and its result kept: when the runner has called this, the destructor's
// call only returns the same answer. The order matters, since results drained from the worker may
// still write to the store, which takes nothing more after Close.
bool GameSession::FinishSaving() {
    if (!savingFinished_) {
        savingFinished_ = true;
        // The desktop's last answers first: a reminder a server took in the last frames is erased, not
        // shown again at the next start.
        services_->Worker().Drain();
        store_->Checkpoint();
        savedAll_ = store_->Close();
    }
    return savedAll_;
}

void GameSession::Rest(bool resting) {
    resting_ = resting;
    store_->SetResting(resting);
    services_->Analytics().SetResting(resting);
    services_->Mixer().SetResting(resting);
}

host::PlatformWorker& GameSession::Worker() {
    return services_->Worker();
}

host::ManualClock* GameSession::FrameClock() {
    return services_->FrameClock();
}

void GameSession::Frame(float delta) {
    engine_.Frame(delta);
    // The clock moves by MaxDeltaTime at most, however long the frame was, so a stall does not
    // make it jump ahead.
    if (host::ManualClock* clock = services_->FrameClock())
        clock->Advance(std::chrono::duration_cast<host::Clock::TimePoint::duration>(
            std::chrono::duration<double>(std::min(delta, host::Engine::MaxDeltaTime))));
    ++frames_;
}

}  // namespace Quarro
