// Start-up: the four set-ups in order and once each, the application object's events, and the
// settings-asset registry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/application_manager.h"
#include "framework/core/auto_loader.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/tween_manager.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/tween/tween_stage.h"
#include "host/tween/tweens.h"
#include "temp_assets.h"

namespace coretest {
namespace {

using Tessel::Bind;
using Tessel::Events;
using Tessel::Core::AutoLoader;
using Tessel::Core::TweenManager;
using Tessel::Scriptable::AutoLoadableScriptable;
using Tessel::Scriptable::ScriptableManager;

// Event trace lines and the components' own lines go into this one list, so a test can compare the
// order of calls and reactions with a single expected vector.
std::vector<std::string> g_log;
// Starts at 99 so that a check that never ran cannot pass for the expected count of 0.
std::size_t g_rootsWhenSettingsLoaded = 99;

// A scene component that subscribes in its creation step, as the game's components do.
class BootProbe : public host::Component {
  public:
    void OnSceneLoaded() { g_log.push_back("loaded " + Object().Name()); }

  protected:
    // The subscription is made here and not on enable, so the order of creation steps also becomes
    // the order of subscribing, which the SceneLoaded test relies on.
    void Awake() override {
        g_log.push_back("awake " + Object().Name());
        Events::SceneLoaded + Bind<&BootProbe::OnSceneLoaded>(this);
    }
    // The event holds a binding to this object, so it has to leave before the object goes; an
    // equal binding built afresh is enough to find it.
    void OnDestroy() override { Events::SceneLoaded - Bind<&BootProbe::OnSceneLoaded>(this); }
};

// Adds nothing to the base; its class name is what shows up in the holder name "pool.BootElement".
class BootElement : public Tessel::Pool::PoolableElement {};

class ProbeSettings : public AutoLoadableScriptable {
  public:
    int value = 0;
    static void Describe(host::Fields<ProbeSettings>& f) {
        f.Optional("value", &ProbeSettings::value);
        // Runs while the settings registry loads: nothing else of the start-up may exist yet.
        f.Check([](ProbeSettings&, host::LoadContext&) {
            // Both arguments are ignored: the check is used only as a hook into the moment of
            // loading, to count the root objects that exist by then.
            g_rootsWhenSettingsLoaded = host::Engine::Current().Roots().size();
        });
    }
};
// Inherits from ProbeSettings to show that the registry keeps a derived class under its own key
// and does not mix it up with its base.
class DerivedSettings : public ProbeSettings {
  public:
    int extra = 0;
    static void Describe(host::Fields<DerivedSettings>& f) { f.Optional("extra", &DerivedSettings::extra); }
};
// Derives from DataAsset directly, not from AutoLoadableScriptable, so the settings registry must
// pass it over.
class PlainSettings : public host::DataAsset {};

// Runs before the event's subscribers do, which is why "call SceneLoaded" stands ahead of the
// "loaded" lines in the expected logs.
void TraceCall(const Tessel::IEvent& event, std::string_view) {
    g_log.push_back("call " + std::string(event.name));
}

// Keeps the order of the engine's roots, so comparing the result checks the order of creation as
// well as the names.
std::vector<std::string> RootNames(const host::Engine& engine) {
    std::vector<std::string> names;
    for (const host::GameObject* root : engine.Roots()) names.push_back(root->Name());
    return names;
}

class BootstrapTest : public ::testing::Test {
  protected:
    // The strings registered here are the ones the JSON assets give as "type" and "assetType", so
    // registration has to come before any load.
    void SetUp() override {
        host::ComponentRegistry::Register<BootProbe>("BootProbe");
        host::ComponentRegistry::Register<BootElement>("BootElement");
        host::AssetRegistry::Register<ProbeSettings>("ProbeSettings");
        host::AssetRegistry::Register<DerivedSettings>("DerivedSettings");
        host::AssetRegistry::Register<PlainSettings>("PlainSettings");
        host::Log::Clear();
        host::Log::SetEcho(false);
        g_log.clear();
        g_rootsWhenSettingsLoaded = 99;
        // The sink is static and would outlast the fixture, so the former one is kept for TearDown
        // to put back.
        previousSink_ = Tessel::IEvent::SetTraceSink(&TraceCall);
    }
    void TearDown() override {
        Tessel::IEvent::SetTraceSink(previousSink_);
        host::Log::SetEcho(true);
    }

    // The prefab makes the pools create a holder, and the settings file makes the load-time check
    // run; the order test needs both to see anything.
    void WriteElementAndSettings() {
        assets.Write("prefabs/element.json",
                     R"({"name": "Element", "components": [{"type": "BootElement"}]})");
        assets.Write("settings/probe.json", R"({"assetType": "ProbeSettings", "value": 3})");
    }
    // Goes through the engine's hook list and does not call the loader directly, so the hook path
    // is tested too. No frame is advanced.
    void StartUp() {
        engine.AddStartupHook(&AutoLoader::LoadAutoLoadableObjects);
        engine.RunStartupHooks();
    }

    // Declared before the engine and therefore destroyed after it, so the temporary folder stays
    // the resource root until the engine has ended.
    testsupport::TempAssets assets;
    host::Engine engine;
    Tessel::IEvent::TraceSink previousSink_ = nullptr;
};

TEST_F(BootstrapTest, TheFourSetUpsRunOnceEachInOrderBeforeAnySceneObject) {
    WriteElementAndSettings();
    EXPECT_TRUE(engine.Roots().empty());
    StartUp();
    AutoLoader::LoadAutoLoadableObjects();  // a second start-up call sets nothing up again

    // The order still has four entries after the second start-up call, so that call neither ran
    // nor recorded a set-up again.
    EXPECT_EQ(AutoLoader::RunOrder(), (std::vector<std::string>{"ScriptableManager", "PoolsManager",
                                                                "ApplicationManagerLoader", "TweenManager"}));
    // Zero roots means the settings were read before the pools made their holder; 99 would mean
    // the check never ran.
    EXPECT_EQ(g_rootsWhenSettingsLoaded, 0u);
    // The pools' holders come before the application object, and each exists once.
    EXPECT_EQ(RootNames(engine), (std::vector<std::string>{"pool.BootElement", "ApplicationManager"}));
    EXPECT_EQ(ScriptableManager::Scriptables().size(), 1u);
    // The one subscriber to each is the tween set-up; two would mean that it had been doubled.
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1u);
    EXPECT_EQ(Events::ApplicationResumed.SubscriberCount(), 1u);
    EXPECT_GE(host::Tweens::SequenceCapacity(), 100u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);

    host::GameObject* app = engine.Find("ApplicationManager");
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->GetComponent<Tessel::Core::ApplicationManager>(), nullptr);
    // Persistence is what lets this object survive the scene loads and keep reporting them.
    EXPECT_TRUE(app->Persistent());
}

TEST_F(BootstrapTest, ASetUpAlreadyRunIsNotRunAgain) {
    // Static so that the lambdas can use it without a capture; reset below because it keeps its
    // value if the test is repeated in one process.
    static int runs = 0;
    runs = 0;
    AutoLoader::RunOnce("Custom", [] {
        ++runs;
        // This call comes while "Custom" is still running, so the name has to be recorded before
        // the function is entered. Recording it afterwards would let the set-up call itself
        // without end.
        AutoLoader::RunOnce("Custom", [] { ++runs; });  // a set-up that reaches itself again
    });
    AutoLoader::RunOnce("Custom", [] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(AutoLoader::HasRun("Custom"));
    EXPECT_FALSE(AutoLoader::HasRun("Other"));
}

TEST_F(BootstrapTest, WhatRanIsRecordedPerEngineSoANewEngineRunsItAgain) {
    static int runs = 0;
    runs = 0;
    AutoLoader::RunOnce("Custom", [] { ++runs; });
    {
        // A newly built engine becomes the current one, so the loader looks at its empty record
        // and runs "Custom" a second time.
        host::Engine next;
        EXPECT_FALSE(AutoLoader::HasRun("Custom"));
        AutoLoader::RunOnce("Custom", [] { ++runs; });
        EXPECT_EQ(AutoLoader::RunOrder(), std::vector<std::string>{"Custom"});
    }
    EXPECT_EQ(runs, 2);
    // With the inner engine gone the fixture's engine is current again and its record is intact,
    // so the count stays at 2.
    AutoLoader::RunOnce("Custom", [] { ++runs; });
    EXPECT_EQ(runs, 2);
}

TEST_F(BootstrapTest, SceneLoadedIsCalledOnceAfterEverySceneObjectRanItsCreationStep) {
    assets.Write("scenes/main.json", R"({"objects": [
        {"name": "a", "components": [{"type": "BootProbe"}]},
        {"name": "b", "components": [{"type": "BootProbe"}],
         "children": [{"name": "c", "components": [{"type": "BootProbe"}]}]}
    ]})");
    StartUp();
    // The start-up itself raises no traced event and creates no BootProbe.
    EXPECT_TRUE(g_log.empty());
    host::Resources::LoadScene(engine, "scenes/main.json");
    // Creation steps run parent before child, here a, b, c. Subscribers are called newest first,
    // so the same three answer as c, b, a.
    EXPECT_EQ(g_log, (std::vector<std::string>{"awake a", "awake b", "awake c", "call SceneLoaded",
                                               "loaded c", "loaded b", "loaded a"}));

    // The application object outlives the scene and reports the next load too.
    g_log.clear();
    assets.Write("scenes/other.json",
                 R"({"objects": [{"name": "d", "components": [{"type": "BootProbe"}]}]})");
    host::Resources::LoadScene(engine, "scenes/other.json");
    // Only d answers: a, b and c left the event when their scene was replaced, before SceneLoaded
    // was called again.
    EXPECT_EQ(g_log, (std::vector<std::string>{"awake d", "call SceneLoaded", "loaded d"}));
    EXPECT_NE(engine.Find("ApplicationManager"), nullptr);
}

TEST_F(BootstrapTest, FocusAndPauseBecomeEventsWithoutTouchingTheTimeScale) {
    StartUp();
    host::Time::SetTimeScale(0.5f);
    engine.NotifyFocus(false);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.NotifyFocus(true);
    // Each notification gives its own event, even when focus loss and pause overlap: two pauses,
    // then two resumes. Listeners must therefore cope with repeats.
    EXPECT_EQ(g_log, (std::vector<std::string>{"call ApplicationPaused", "call ApplicationPaused",
                                               "call ApplicationResumed", "call ApplicationResumed"}));
    EXPECT_FLOAT_EQ(host::Time::TimeScale(), 0.5f);
}

// The start-up is needed first, since it puts in place both the object that turns focus into
// events and the tween set-up that listens to them.
TEST_F(BootstrapTest, LosingFocusAlonePausesEveryTweenUntilFocusReturns) {
    StartUp();
    host::TweenStage tweens;
    engine.AddStage(tweens);
    float value = 0.0f;
    host::Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f);
    engine.Frame(0.1f);
    engine.NotifyFocus(false);
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    // One frame of 0.1 s in a one-second linear tween from 0 to 1 gives 0.1; had the five
    // unfocused frames counted, it would be 0.6.
    EXPECT_FLOAT_EQ(value, 0.1f);
    engine.NotifyFocus(true);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(value, 0.2f);
    // The stage is a local and the engine a fixture member that outlives it, so the stage has to
    // be taken out before the test body ends.
    engine.RemoveStage(tweens);
}

TEST_F(BootstrapTest, SettingsAssetsAreKeyedByTheirExactClass) {
    assets.Write("settings/probe.json", R"({"assetType": "ProbeSettings", "value": 3})");
    assets.Write("settings/derived.json", R"({"assetType": "DerivedSettings", "extra": 4})");
    assets.Write("settings/plain.json", R"({"assetType": "PlainSettings"})");
    ScriptableManager::Setup();
    // Three files but two entries, because the plain asset is not auto-loadable.
    EXPECT_EQ(ScriptableManager::Scriptables().size(), 2u);
    EXPECT_EQ(ScriptableManager::GetScriptableAsset<ProbeSettings>()->value, 3);
    EXPECT_EQ(ScriptableManager::GetScriptableAsset<DerivedSettings>()->extra, 4);
    EXPECT_EQ(ScriptableManager::GetScriptableAsset<DerivedSettings>()->Path(), "settings/derived.json");
}

TEST_F(BootstrapTest, NoSettingsAssetLeavesTheMapEmptyAndTheStartUpGoesOn) {
    StartUp();
    EXPECT_TRUE(ScriptableManager::Scriptables().empty());
    EXPECT_EQ(AutoLoader::RunOrder().size(), 4u);
    // Asking for a class with no asset throws; it does not return a null pointer that the caller
    // would have to test.
    EXPECT_THROW(ScriptableManager::GetScriptableAsset<ProbeSettings>(), std::out_of_range);
}

// The registry has one slot per class, so a second asset of the same class is refused with an
// exception and does not silently replace the first.
TEST_F(BootstrapTest, TwoSettingsAssetsOfOneClassStopTheRegistrySetUp) {
    assets.Write("settings/a.json", R"({"assetType": "ProbeSettings", "value": 1})");
    assets.Write("settings/b.json", R"({"assetType": "ProbeSettings", "value": 2})");
    try {
        ScriptableManager::Setup();
        FAIL() << "a duplicate was accepted";
    } catch (const std::invalid_argument& e) {
        // The message has to name the second file, so that whoever added it can find the clash.
        EXPECT_NE(std::string(e.what()).find("settings/b.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace coretest
