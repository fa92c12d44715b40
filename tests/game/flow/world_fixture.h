// A small game world built in code: an engine with tweens (and physics on request), an in-memory store,
// recording analytics and generation numbers set by the test, all on a fresh engine, so the game's
// state starts clean. Tear-down destroys every object, checks that no event kept a subscriber, and ends
// the engine.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/events.h"
#include "game/app/registration.h"
#include "game/flow/coin_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/levels_manager.h"
#include "game/generation/generation_manager.h"
#include "game/generation/level_catalogue.h"
#include "game/generation/random_generator.h"
#include "game/hole/game_layers.h"
#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/input/keyboard.h"
#include "host/input/pointer.h"
#include "host/physics/physics_settings.h"
#include "host/physics/physics_world.h"
#include "host/platform/analytics.h"
#include "host/platform/recording_analytics.h"
#include "host/store/prefs.h"
#include "host/store/sqlite_store.h"
#include "host/tween/tween_stage.h"
#include "host/tween/tweens.h"

namespace gametest {

inline constexpr float kFrame = 1.0f / 60.0f;

// Names of the game-flow events called while it is installed, in call order.
class EventTrace {
  public:
    EventTrace() {
        calls().clear();
        previous_ = Tessel::IEvent::SetTraceSink(&Record);
    }
    ~EventTrace() { Tessel::IEvent::SetTraceSink(previous_); }
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    // Every call of the named events, in order.
    static std::vector<std::string> Of(std::initializer_list<std::string_view> names) {
        std::vector<std::string> out;
        for (const std::string& c : calls()) {
            for (std::string_view n : names) {
                if (c == n) out.push_back(c);
            }
        }
        return out;
    }
    static int Count(std::string_view name) {
        int n = 0;
        for (const std::string& c : calls()) n += c == name ? 1 : 0;
        return n;
    }
    static void Clear() { calls().clear(); }

  private:
    static std::vector<std::string>& calls() {
        static std::vector<std::string> c;
        return c;
    }
    static void Record(const Tessel::IEvent& event, std::string_view) { calls().emplace_back(event.name); }
    Tessel::IEvent::TraceSink previous_ = nullptr;
};

// The subscriber count of every event of the current engine when it was made: whatever runs in between
// must leave none behind once its objects are gone.
class SubscriberBaseline {
  public:
    SubscriberBaseline() {
        for (std::size_t i = 0; i < Tessel::Events::Count; ++i)
            counts_[i] = Tessel::Events::All()[i]->SubscriberCount();
    }
    void ExpectBack() const {
        for (std::size_t i = 0; i < Tessel::Events::Count; ++i) {
            const Tessel::IEvent* e = Tessel::Events::All()[i];
            // An engine's start-up subscribes the tween library's pause handling for good.
            if (i == Tessel::Events::ApplicationPaused.index || i == Tessel::Events::ApplicationResumed.index)
                continue;
            EXPECT_EQ(e->SubscriberCount(), counts_[i])
                << e->name << " kept a subscriber after every object of its engine went away";
        }
    }

    // Of the current engine's events, only the set-ups' own hold subscribers (call when every object is
    // gone). A game session's store checkpoints hear GamePreReset for the session's life.
    static void ExpectOnlySetUpsSubscribed(bool ofASession) {
        for (std::size_t i = 0; i < Tessel::Events::Count; ++i) {
            if (i == Tessel::Events::ApplicationPaused.index || i == Tessel::Events::ApplicationResumed.index)
                continue;
            const Tessel::IEvent* e = Tessel::Events::All()[i];
            const std::size_t own = ofASession && i == Tessel::Events::GamePreReset.index ? 1 : 0;
            EXPECT_EQ(e->SubscriberCount(), own)
                << e->name << " kept a subscriber after every object went away";
        }
    }

  private:
    std::array<std::size_t, Tessel::Events::Count> counts_{};
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quarro::RegisterAllTypes();
        host::Log::Clear();
        host::Log::SetEcho(false);
        host::RandomSeed::Set(20240611);

        engine = std::make_unique<host::Engine>();
        store = host::SqliteStore::OpenInMemory();
        host::Prefs::Set(store.get());
        host::Analytics::Set(&analytics);

        // Five empty authored levels and a finish far away, unless the test says otherwise.
        settings.startRoadPosition = 0;
        settings.roadLength = 20;
        settings.startObstaclesPosition = 1000;
        settings.distanceBetweenObstacles = 30;
        settings.levels.assign(5, Quarro::LevelInfo{});
        // What the scene's managers would publish, on the fresh engine.
        Quarro::GenerationManager::Current().settings = &settings;
        Quarro::LevelsManager::Current().planner = &Quarro::LevelCatalogue::Get();

        // Set-ups (the tween library's pause handling) subscribe for good: only what this test adds
        // must be gone at its end.
        subscribers_.emplace();
        engine->AddStage(tweens);
    }

    void TearDown() override {
        physics.reset();
        while (!engine->Roots().empty()) engine->DestroyImmediate(*engine->Roots().back());
        subscribers_->ExpectBack();
        engine.reset();
        host::Log::SetEcho(true);
    }

    // A physics world with the project's layers and collision matrix.
    void UsePhysics() {
        std::ifstream in(std::string(QUARRO_ASSET_DIR) + "/physics.json");
        const host::Json document = host::Json::parse(in);
        physics = std::make_unique<host::PhysicsWorld>(*engine);
        const host::PhysicsSettings settings = host::PhysicsSettings::Parse(document, "physics.json");
        Quarro::GameLayers::CheckNames(settings, "physics.json");
        settings.Apply(*physics);
    }

    host::GameObject& Make(const std::string& name, host::Transform* parent = nullptr) {
        return engine->CreateObject(name, parent);
    }

    // Adds T to `object` while it is inactive, lets `configure` set its authored fields, then activates
    // it, so that the creation step sees them.
    template <typename T>
    T& Attach(host::GameObject& object, const std::function<void(T&)>& configure = nullptr) {
        const bool wasActive = object.ActiveSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        if (configure) configure(component);
        object.SetActive(wasActive);
        return component;
    }
    template <typename T>
    T& Spawn(const std::string& name, const std::function<void(T&)>& configure = nullptr,
             host::Transform* parent = nullptr) {
        return Attach<T>(Make(name, parent), configure);
    }

    // A reset that a LevelsManager in the world starts at the stored level counter `counter`.
    void ResetAtLevel(int counter) {
        store->SetInt(Quarro::LevelsManager::levelIndexKey, counter);
        Quarro::GameManager::ResetGame();
    }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) {
            engine->Frame(delta);
        }
    }

    std::unique_ptr<host::SqliteStore> store;
    host::RecordingAnalytics analytics;
    Quarro::GenerationSettings settings;
    host::TweenStage tweens;
    std::unique_ptr<host::Engine> engine;
    std::unique_ptr<host::PhysicsWorld> physics;

  private:
    std::optional<SubscriberBaseline> subscribers_;
};

}  // namespace gametest
