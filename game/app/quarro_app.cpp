#include "game/app/quarro_app.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "framework/core/auto_loader.h"
#include "framework/events/i_event.h"
#include "framework/events/trace_line.h"
#include "game/app/registration.h"
#include "game/app/summary.h"
#include "host/app/command_line.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/asset_error.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/core/resources.h"
#include "host/input/keyboard.h"
#include "host/platform/analytics.h"
#include "host/platform/clock.h"
#include "host/platform/data_dir.h"
#include "host/platform/json_lines_analytics.h"
#include "host/platform/system_clock.h"
#include "host/store/prefs.h"
#include "host/store/sqlite_store.h"

namespace quarro {
namespace {

constexpr const char* kMainScene = "scenes/main.json";
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kExitBadInput = 2;

void PrintTrace(const Tessel::IEvent& event, std::string_view payload) {
    const std::string line = Tessel::TraceLine(event, payload);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The services every run needs, installed for the process and removed in reverse order.
class Services {
public:
    explicit Services(const std::filesystem::path& dataDir)
        : store_(host::SqliteStore::Open(dataDir)), analytics_(dataDir, clock_) {
        host::Prefs::Set(store_.get());
        host::Analytics::Set(&analytics_);
        host::Clock::Set(&clock_);
    }
    ~Services() {
        store_->Checkpoint();
        host::Clock::Set(nullptr);
        host::Analytics::Set(nullptr);
        host::Prefs::Set(nullptr);
    }

private:
    host::SystemClock clock_;
    std::unique_ptr<host::SqliteStore> store_;
    host::JsonLinesAnalytics analytics_;
};

int RunHeadless(host::Engine& engine, const host::CommandLine& cl, const host::InputScript* script) {
    const int frames = cl.frames.value_or(600);
    std::optional<host::ScriptPlayer> player;
    if (script) player.emplace(*script);
    for (int frame = 0; frame < frames; ++frame) {
        if (player) player->Apply(engine, frame);
        engine.Frame(kFrameTime);
        host::Keyboard::EndFrame();
    }
    std::cout << Quarro::RunSummary(frames).dump() << std::endl;
    return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    host::CommandLine cl;
    std::optional<host::InputScript> script;
    try {
        cl = host::CommandLine::Parse(argc, argv);
        if (cl.help) {
            std::cout << host::CommandLine::Usage();
            return 0;
        }
        if (cl.input) script = host::InputScript::Load(*cl.input);
    } catch (const std::exception& e) {
        std::cerr << "quarro: " << e.what() << "\n" << host::CommandLine::Usage();
        return kExitBadInput;
    }

    if (cl.seed) host::RandomSeed::Set(*cl.seed);
    Services services(host::ResolveDataDir(cl.dataDir));
    if (cl.trace) Tessel::IEvent::SetTraceSink(&PrintTrace);

    Quarro::RegisterAllTypes();
    host::Engine engine;
    engine.AddStartupHook(&Tessel::Core::AutoLoader::LoadAutoLoadableObjects);
    try {
        engine.RunStartupHooks();
        host::Resources::LoadScene(engine, kMainScene);
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return kExitBadInput;
    }

    const int code = RunHeadless(engine, cl, script ? &*script : nullptr);
    Tessel::IEvent::SetTraceSink(nullptr);
    return code;
}

}  // namespace quarro
