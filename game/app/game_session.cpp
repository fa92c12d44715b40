#include "game/app/game_session.h"

#include <optional>

#include "framework/core/auto_loader.h"
#include "game/app/registration.h"
#include "game/app/template_check.h"
#include "host/core/resources.h"
#include "host/input/keyboard.h"
#include "host/physics/physics_settings.h"
#include "host/platform/desktop_sharing.h"
#include "host/platform/json_lines_analytics.h"
#include "host/platform/json_localization.h"
#include "host/platform/system_clock.h"
#include "host/render/null_render_backend.h"
#include "host/store/prefs.h"
#include "host/store/sqlite_store.h"
#include "host/store/write_behind_store.h"
#include "host/tween/tweens.h"

namespace Quarro {

// The desktop services, installed for the process while the session lives.
class GameSession::Services {
  public:
    Services(const SessionOptions& options, host::KeyValueStore& store)
        : analytics_(options.dataDir, options.clock ? *options.clock : systemClock_),
          sharing_(options.dataDir) {
        host::Prefs::Set(&store);
        host::Clock::Set(options.clock ? options.clock : &systemClock_);
        host::Analytics::Set(options.analytics ? options.analytics : &analytics_);
        // The desktop texts are read only when no others are given.
        if (!options.localization) localization_.emplace();
        host::Localization::Set(options.localization ? options.localization : &*localization_);
        host::Sharing::Set(options.sharing ? options.sharing : &sharing_);
    }
    ~Services() {
        host::Sharing::Set(nullptr);
        host::Localization::Set(nullptr);
        host::Analytics::Set(nullptr);
        host::Clock::Set(nullptr);
        host::Prefs::Set(nullptr);
    }

  private:
    host::SystemClock systemClock_;
    host::JsonLinesAnalytics analytics_;
    std::optional<host::JsonLocalization> localization_;
    host::DesktopSharing sharing_;
};

GameSession::GameSession(const SessionOptions& options)
    : store_(std::make_unique<host::WriteBehindStore>(host::SqliteStore::Open(options.dataDir))),
      services_(std::make_unique<Services>(options, *store_)),
      events_(engine_),
      physics_(engine_) {
    RegisterAllTypes();
    host::Tweens::Reset();
    host::Keyboard::Reset();
    engine_.AddStage(tweens_);
    checkpoints_ = std::make_unique<StoreCheckpoints>(*store_);
    engine_.AddStage(*checkpoints_);
    host::RenderBackend* backend = options.backend;
    if (!backend) {
        ownBackend_ = std::make_unique<host::NullRenderBackend>();
        backend = ownBackend_.get();
    }
    renderer_ = std::make_unique<host::Renderer>(engine_, *backend);
    ui_ = std::make_unique<host::CanvasRenderer>(engine_);
    renderer_->AddOverlay(*ui_);

    host::PhysicsSettings::Load().Apply(physics_);
    // The set-ups belong to this engine's objects (pool holders, application object): run them afresh.
    Tessel::Core::AutoLoader::ResetForTests();
    engine_.AddStartupHook(&Tessel::Core::AutoLoader::LoadAutoLoadableObjects);
    engine_.RunStartupHooks();
    host::Resources::LoadScene(engine_, MainScene);
    TemplateCheck::Run(engine_);
}

GameSession::~GameSession() {
    engine_.RemoveStage(*checkpoints_);
    checkpoints_.reset();
    store_->Checkpoint();
    renderer_.reset();
}

void GameSession::Frame(float delta) {
    engine_.Frame(delta);
    host::Keyboard::EndFrame();
    ++frames_;
}

}  // namespace Quarro
