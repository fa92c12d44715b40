// The scene and its frame loop: owns every scene object and runs the lifecycle steps in a fixed order.
//
// Frame order: input → fixed steps (components, then stages) as the scaled time calls for → first
// updates → per-frame steps → timed routines → after-update steps → tweens → render → end-of-frame
// routines → deferred destruction.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/busy_flag.h"
#include "host/core/engine_registry.h"
#include "host/core/frame_context.h"
#include "host/core/frame_stage.h"
#include "host/core/game_object.h"
#include "host/core/routine.h"
#include "host/core/signal.h"
#include "host/core/slot_bits.h"
#include "host/core/time.h"

namespace host {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static faces (Time, Screen, the services, the events...) talk to: the one whose
    // frame or call is running (see Scope), else the most recently constructed one. Engines end newest
    // first; ending one out of that order stops the process with a message.
    static Engine& Current() {
        assert(current_ && "No host::Engine exists: construct one before using the scene");
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }

    // Makes an engine current while it lives and restores the one current before: an engine is current
    // during its own frames and notifications, and a session during its calls, so that two engines in
    // one process never reach each other's state. A scope must end before its engine does.
    class Scope {
      public:
        explicit Scope(Engine& engine) : previous_(current_) { MakeCurrent(&engine); }
        ~Scope() { MakeCurrent(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* previous_;
    };

    // This engine's time, surface size, pointer events and keys, filled by the host before each frame.
    FrameContext& Context() { return context_; }

    GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object and its children are gone after that.
    void Destroy(GameObject& object);
    void DestroyImmediate(GameObject& object);

    const std::vector<GameObject*>& Roots() const { return roots_; }
    GameObject* Find(std::string_view name) const;  // depth-first over active objects

    template <typename T>
    T* FindComponent(bool includeInactive = false) const {
        for (GameObject* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // One frame of `unscaledDelta` seconds (clamped to MaxDeltaTime).
    void Frame(float unscaledDelta);
    static constexpr float MaxDeltaTime = 0.1f;
    static constexpr int MaxFixedStepsPerFrame = 8;

    void AddStage(FrameStage& stage);
    void RemoveStage(FrameStage& stage);

    // Application notifications, delivered to every active component and stage.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);

    // Hooks run once, before the first scene loads.
    void AddStartupHook(std::function<void()> hook);
    void RunStartupHooks();

    // Scene loading: destroys every object not kept across loads, then the loader builds the new
    // scene and calls FinishSceneLoad, which reports it to the listeners.
    void UnloadScene();
    void FinishSceneLoad(const std::string& sceneName);
    Signal<const std::string&>& SceneLoaded() { return sceneLoaded_; }

    RoutineScheduler& Routines() { return routines_; }

    // State that belongs to this engine but is defined by the layers above (component registries,
    // the framework's record of its set-ups): one T per engine, made on first use, ended with the
    // engine after every object, so that no engine sees another's and none needs resetting.
    template <typename T>
    T& State() {
        const std::size_t id = StateId<T>();
        if (id >= states_.size()) states_.resize(id + 1);
        if (!states_[id]) states_[id] = std::make_unique<StateOf<T>>();
        return static_cast<StateOf<T>&>(*states_[id]).value;
    }
    // The registry of the Ts taking part in this engine's frames.
    template <typename T>
    EngineRegistry<T>& Registry() {
        return State<EngineRegistry<T>>();
    }

    // Busy while the frame's render stage draws: drawing changes no game state (the framework's events
    // refuse to be raised meanwhile).
    const BusyFlag& Rendering() const { return rendering_; }

    // Loaders build trees without running lifecycle steps, then activate them whole.
    void BeginConstruction(GameObject& root);
    void EndConstruction(GameObject& root);

  private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    // Sets a component's bits of the per-frame walks from its lifecycle flags; called whenever it may have
    // come to run a walk's step. Untrack clears them when it stops running, while it is at hand (a reset
    // turns off thousands). A walk that meets a slot whose component no longer runs its step clears the
    // slot too (one destroyed in the frame, one whose step turned out to do nothing).
    void Track(const Component& component);
    void Untrack(const Component& component);
    void RetrackAll();
    // Bit k: the walk of step kind k runs it; bit kStarting: it waits for its Start.
    static std::uint32_t WalkBits(const Component& component);
    // The first slot from `from` on, below `count`, whose component the walk of `kind` runs; slots set for
    // a component that no longer runs it are cleared on the way.
    std::size_t NextInWalk(std::size_t kind, std::size_t from, std::size_t count);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void DestroyNow(GameObject& object);
    void FlushDestroyed();

    // The per-frame steps the walks run, each with its bits (see Component::Idle).
    enum StepKind : std::size_t { kUpdate, kLateUpdate, kFixedUpdate, kGui, kStepKinds };
    template <typename Step>
    void ForEachRunning(StepKind kind, Step step);
    template <typename Hook>
    void ForEachStage(const char* module, Hook hook);
    // Stops with a message when `object` holds, or is above, the component whose step is running.
    void CheckNotStepping(const GameObject& object, const char* operation) const;

    struct AnyState {
        virtual ~AnyState() = default;
    };
    template <typename T>
    struct StateOf final : AnyState {
        T value;
    };
    // A small number per kind of state, the same in every engine of the process.
    static std::size_t NextStateId();
    template <typename T>
    static std::size_t StateId() {
        static const std::size_t id = NextStateId();
        return id;
    }

    static void MakeCurrent(Engine* engine) {
        current_ = engine;
        FrameContext::current_ = engine ? &engine->context_ : nullptr;
    }
    static inline Engine* current_ = nullptr;

    FrameContext context_;
    // Declared first so that it ends last: components leave their registries as the objects go.
    std::vector<std::unique_ptr<AnyState>> states_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every live object (roots and children)
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // in creation order; null where one was removed mid-frame
    // By slot of components_, one bit per walk: each per-frame step (clear where the component's own step
    // does nothing), and the first updates. Most components are parked in pools, so the walks step over
    // them 64 at a time.
    static constexpr std::size_t kStarting = kStepKinds;
    SlotBits<kStepKinds + 1> walks_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> activationScratch_;
    std::vector<Handle<GameObject>> destroyBatch_;
    std::vector<FrameStage*> stages_;
    std::vector<std::function<void()>> startupHooks_;
    BusyFlag inFrame_;
    BusyFlag stageWalk_;
    BusyFlag rendering_;
    const Component* stepping_ = nullptr;  // the component whose step a walk is running
    bool startupDone_ = false;
    bool componentsDirty_ = false;
    float fixedAccumulator_ = 0.0f;
    RoutineScheduler routines_;
    Signal<const std::string&> sceneLoaded_;
    Engine* previous_ = nullptr;  // the one constructed before
};

// Shorthands for the current engine.
inline GameObject& CreateObject(std::string_view name, Transform* parent = nullptr) {
    return Engine::Current().CreateObject(name, parent);
}
inline void Destroy(GameObject& object) {
    Engine::Current().Destroy(object);
}

}  // namespace host
