/*
 * Owns the scene's objects and drives each frame as a fixed sequence of walks over one flat list
 * of components. Every registered component has a slot in components_, and walks_ keeps bits by
 * slot saying which steps to run; a set bit is rechecked against the component's own flags before
 * its step runs. Destroy only queues an object, while DestroyNow does the work for the queued and
 * the immediate path alike. Destruction leaves null in the slots, and FlushDestroyed later closes
 * the gaps and rebuilds the bits.
 */
#include "host/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "host/core/current_stack.h"
#include "host/core/log.h"

namespace host {
namespace {
CurrentStack<Engine> g_engines;
}

Engine::Engine() : previous_(g_engines.Push(*this)) {
    MakeCurrent(this);
}

// Objects go while this engine is current and all its members still exist. Each DestroyNow takes
// its object out of roots_, which is what ends the loop, even when a destruction step creates
// another root.
Engine::~Engine() {
    {
        // The objects' destruction steps (and the states' ends) talk to this engine.
        const Scope scope(*this);
        routines_.Clear();
        // Tear down every object: steps of destruction run, then memory goes.
        while (!roots_.empty()) DestroyNow(*roots_.back());
    }
    g_engines.Pop(*this, previous_, "host::Engine");
    // If another engine is current at this point, it stays current.
    if (current_ == this) MakeCurrent(previous_);
}

// The counter is shared by the process, so a kind of state has the same index into states_ in
// every engine; an engine that never used that kind has null there or a shorter list.
std::size_t Engine::NextStateId() {
    static std::size_t next = 0;
    return next++;
}

GameObject& Engine::CreateObject(std::string_view name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject& object = *owned;
    // Lets DestroyNow find the owner entry without a search.
    object.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(owned));
    // The destroy lists can hold every live object: they grow only when the scene's own list does,
    // so a frame that destroys more objects than any before takes nothing from the heap.
    if (destroyBatch_.capacity() < owned_.capacity()) {
        pendingDestroy_.reserve(owned_.capacity());
        destroyBatch_.reserve(owned_.capacity());
    }
    roots_.push_back(&object);
    if (parent) {
        object.GetTransform().SetParent(parent, false);  // activates with the parent
    } else {
        object.RefreshActive();
    }
    // The reference survives growth of owned_, which moves only the pointers; it ends with the
    // object.
    return object;
}

void Engine::AddRoot(GameObject& object) {
    roots_.push_back(&object);
}

// Keeps the order of the other roots, which Find and UnloadScene follow. DestroyNow calls this for
// former children too, so an object that is not listed is no error.
void Engine::RemoveRoot(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
}

// An inactive object hides its whole subtree. Among equal names the first in root order, parent
// before children, wins.
GameObject* Engine::Find(std::string_view name) const {
    struct Walk {
        static GameObject* In(GameObject& o, std::string_view name) {
            if (!o.ActiveInHierarchy()) return nullptr;
            if (o.Name() == name) return &o;
            for (Transform* c : o.GetTransform().Children()) {
                if (GameObject* hit = In(c->Object(), name)) return hit;
            }
            return nullptr;
        }
    };
    for (GameObject* root : roots_) {
        if (GameObject* hit = Walk::In(*root, name)) return hit;
    }
    return nullptr;
}

void Engine::Register(Component& component) {
    component.engineSlot_ = components_.size();
    components_.push_back(&component);
    walks_.Cover(components_.size());
    // Comes after the push because Track ignores a component that is not found at its slot.
    Track(component);
}

void Engine::Unregister(Component& component) {
    // The slot is known: destroying a group of objects among thousands costs no search.
    const std::size_t slot = component.engineSlot_;
    // Null instead of an erase keeps the other slots, and the index of a walk under way, valid.
    // The identity test protects a slot that meanwhile belongs to another component.
    if (slot < components_.size() && components_[slot] == &component) components_[slot] = nullptr;
    componentsDirty_ = true;
}

// Before Start only the kStarting bit is set, so no other step can run first. Afterwards the bits
// are the complement of idle_: with idle_ = 9 (update and GUI do nothing), ~9 & 15 = 6, which
// leaves late and fixed updates.
std::uint32_t Engine::WalkBits(const Component& component) {
    if (!component.running_ || component.destroyed_) return 0;
    if (!component.started_) return 1u << kStarting;
    // Step kind k must match the idle_ bit 1 << k, since WalkBits uses the complement unshifted.
    // Reordering either enum alone stops the build here.
    static_assert(kUpdate == 0 && kLateUpdate == 1 && kFixedUpdate == 2 && kGui == 3 && kStepKinds == 4);
    static_assert(Component::kUpdateStep == 1 && Component::kLateUpdateStep == 2 &&
                  Component::kFixedUpdateStep == 4 && Component::kGuiStep == 8);
    return ~static_cast<std::uint32_t>(component.idle_) & 0xFu;
}

void Engine::Track(const Component& component) {
    const std::size_t slot = component.engineSlot_;
    if (slot >= components_.size() || components_[slot] != &component) return;
    walks_.Assign(slot, WalkBits(component));
}

void Engine::Untrack(const Component& component) {
    // Only a running component stops running, and a running one is in the list at its slot.
    assert(component.engineSlot_ < components_.size() && components_[component.engineSlot_] == &component);
    walks_.Clear(component.engineSlot_);
}

// Returns `count` when nothing is left to run. A stale slot gets all its bits reassigned, not just
// the one for `kind`, so the other walks skip it too.
std::size_t Engine::NextInWalk(std::size_t kind, std::size_t from, std::size_t count) {
    for (std::size_t i = walks_.Next(kind, from, count); i < count; i = walks_.Next(kind, i + 1, count)) {
        const Component* c = components_[i];
        const std::uint32_t bits = c ? WalkBits(*c) : 0;
        if ((bits >> kind & 1) != 0) return i;
        walks_.Assign(i, bits);  // it stopped running since its bit was set
    }
    return count;
}

void Engine::RetrackAll() {
    // A group of 64 slots at a time: the compaction that calls this has moved every slot.
    const std::size_t count = components_.size();
    for (std::size_t group = 0; group < walks_.Groups(); ++group) {
        decltype(walks_)::Group bits{};
        // With 130 components, group 2 covers slots 128 and 129. A group wholly past the end has
        // first > end, so the loop does nothing and zeros overwrite the bits left from the longer
        // list.
        const std::size_t first = group * 64, end = std::min(count, first + 64);
        for (std::size_t slot = first; slot < end; ++slot) {
            const std::uint32_t mine = components_[slot] ? WalkBits(*components_[slot]) : 0;
            const std::uint64_t at = std::uint64_t{1} << (slot - first);
            // For slot 129 `at` is 2; a component whose WalkBits are 6 adds that 2 to the words of
            // kinds 1 and 2.
            for (std::size_t kind = 0; kind < bits.size(); ++kind) bits[kind] |= (mine >> kind & 1) * at;
        }
        walks_.AssignGroup(group, bits);
    }
}

// The flag keeps an object from being queued twice. Nothing is switched off here: its components
// go on running until the flush.
void Engine::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void Engine::DestroyImmediate(GameObject& object) {
    CheckNotStepping(object, "host::Engine::DestroyImmediate");
    DestroyNow(object);
}

// Climbs from the object of the running component to its root. Destroying any of these would free
// the component while its step is still on the call stack; siblings and children of its object may
// go.
void Engine::CheckNotStepping(const GameObject& object, const char* operation) const {
    if (!stepping_) return;
    for (const Transform* t = &stepping_->GetTransform(); t; t = t->Parent()) {
        if (&t->Object() != &object) continue;
        std::fprintf(stderr,
                     "%s: \"%s\" holds the component whose step is running; use host::Destroy, which waits "
                     "for the end of the frame\n",
                     operation, object.Name().c_str());
        std::abort();
    }
}

void Engine::DestroyNow(GameObject& object) {
    // Deactivate the subtree first (OnDisable, routines stop), then OnDestroy children first.
    Handle<GameObject> handle(&object);
    // The steps run by RefreshActive may destroy this very object. The handle is then null, and
    // nothing of the object may be touched any more.
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.RefreshActive();
        if (!handle) return;
    }
    // The child list is read afresh each time, because every call detaches and frees the child it
    // is given.
    while (!object.GetTransform().Children().empty()) {
        DestroyNow(object.GetTransform().Children().back()->Object());
    }
    for (auto& c : object.components_) {
        routines_.StopAll(*c);
        if (c->awoken_ && !c->destroyed_) {
            // Set before the call, so that a destruction started from OnDestroy does not run it a
            // second time. A component that never awoke gets only the flag.
            c->destroyed_ = true;
            Guarded("component", [&] { c->OnDestroy(); });
        }
        c->destroyed_ = true;
        Unregister(*c);
    }
    object.GetTransform().SetParent(nullptr, false);
    // Follows the detaching, so that no entry stays in roots_ whether the object was a root or a
    // child.
    RemoveRoot(object);
    auto it = std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object);
    // Nulled, not erased: FlushDestroyed skips nulls, and the freed object must not be reached
    // through the queue.
    if (it != pendingDestroy_.end()) *it = nullptr;

    // Swap-remove from the owner list; this frees the object.
    const std::size_t index = object.ownedIndex_;
    // With five objects and index 1, the last one moves to place 1 and its ownedIndex_ changes
    // from 4 to 1. The last object itself needs no swap.
    if (index + 1 != owned_.size()) {
        std::swap(owned_[index], owned_.back());
        owned_[index]->ownedIndex_ = index;
    }
    owned_.pop_back();
}

void Engine::FlushDestroyed() {
    // Destruction steps may destroy more objects: keep going until none is pending. The batch lists
    // are members so that steady frames reuse their storage.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        for (GameObject* o : pendingDestroy_) {
            // Handles, since destroying one object of the batch can free another, such as its
            // child; that one then reads null and is skipped.
            if (o) destroyBatch_.emplace_back(o);
        }
        // Emptied before the batch runs, so objects queued by destruction steps form the next
        // round.
        pendingDestroy_.clear();
        // By index, because a destruction step that creates an object can make CreateObject
        // reallocate this list.
        for (std::size_t i = 0; i < destroyBatch_.size(); ++i) {
            if (GameObject* o = destroyBatch_[i].Get()) DestroyNow(*o);
        }
    }
    if (componentsDirty_) {
        // Order matters: close the gaps, renumber, then rebuild the bits, which until then
        // describe the old slots. From [A, null, B], B moves from slot 2 to 1.
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->engineSlot_ = i;
        RetrackAll();
        componentsDirty_ = false;
    }
}

// Each next slot is looked up only after the step before it has run, so a component that an
// earlier step disabled or destroyed is passed over. Access is by index because a step may add
// components and reallocate the list.
template <typename Step>
void Engine::ForEachRunning(StepKind kind, Step step) {
    // Components created during the walk wait for the next frame.
    const std::size_t count = components_.size();
    for (std::size_t i = NextInWalk(kind, 0, count); i < count; i = NextInWalk(kind, i + 1, count)) {
        Component* c = components_[i];
        stepping_ = c;
        Guarded("component", [&] { step(*c); });
    }
    stepping_ = nullptr;
}

template <typename Hook>
void Engine::ForEachStage(const char* module, Hook hook) {
    // Adding or removing a stage would invalidate the loop's iterators; AddStage and RemoveStage
    // check this flag.
    const BusyFlag::Scope walking(stageWalk_, "the walk of the frame stages");
    for (FrameStage* s : stages_) Guarded(module, [&] { hook(*s); });
}

void Engine::Frame(float unscaledDelta) {
    inFrame_.Check("host::Engine::Frame",
                   "a step cannot run a frame of its own engine: do the work in a later frame");
    const BusyFlag::Scope framing(inFrame_, "a frame of this engine");
    const Scope scope(*this);
    FrameTime& time = context_.time;
    // A stall of 0.5 s counts as 0.1 s and a negative delta as 0; unscaledElapsed advances by the
    // clamped value as well.
    const float unscaled = std::clamp(unscaledDelta, 0.0f, MaxDeltaTime);
    const float scaled = unscaled * time.timeScale;
    ++time.frame;
    context_.motion = {};
    time.unscaledDelta = unscaled;
    time.unscaledElapsed += unscaled;

    ForEachStage("input", [](FrameStage& s) { s.OnInput(); });

    // Fixed steps: as many as the accumulated scaled time calls for.
    fixedAccumulator_ += scaled;
    int steps = 0;
    // With a fixedDelta of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried
    // over. The small tolerance keeps a rounding error from putting a due step off to the next
    // frame.
    while (fixedAccumulator_ >= time.fixedDelta - 1e-6f && steps < MaxFixedStepsPerFrame) {
        const float step = time.fixedDelta;
        // Fixed steps see their own length as the delta; the frame's scaled delta is set after the
        // loop, and only then does `elapsed` advance.
        time.delta = step;
        time.inFixedStep = true;
        ForEachRunning(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        ForEachStage("physics", [step](FrameStage& s) { s.OnFixedStep(step); });
        time.inFixedStep = false;
        fixedAccumulator_ -= step;
        ++steps;
    }
    // At the cap the backlog is cut to one step: of 0.3 accumulated at 0.02 a step, eight steps
    // use 0.16 and the remaining 0.14 becomes 0.02. Without this a slow stretch would be followed
    // by a run of catch-up frames.
    if (steps == MaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, time.fixedDelta);
    // The tolerance above can leave a tiny negative remainder.
    if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;

    time.delta = scaled;
    time.elapsed += scaled;

    // First updates for every component that is running and has not started.
    const std::size_t count = components_.size();
    for (std::size_t i = NextInWalk(kStarting, 0, count); i < count;
         i = NextInWalk(kStarting, i + 1, count)) {
        Component* c = components_[i];
        // Marked and tracked before Start runs, so the component is in this frame's update walk,
        // and anything Start switches off is cleared from the new bits.
        c->started_ = true;
        Track(*c);
        stepping_ = c;
        Guarded("component", [&] { c->Start(); });
    }
    stepping_ = nullptr;

    ForEachRunning(kUpdate, [](Component& c) { c.Update(); });
    // Between the two walks, so late updates see what the routines changed.
    routines_.ResumeTimed(scaled, unscaled);
    ForEachRunning(kLateUpdate, [](Component& c) { c.LateUpdate(); });
    ForEachStage("tween", [&](FrameStage& s) { s.OnTweens(scaled, unscaled); });
    ForEachRunning(kGui, [](Component& c) { c.OnGUI(); });  // immediate-mode UI, drawn by the render stage
    {
        const BusyFlag::Scope drawing(rendering_, "the render stage");
        ForEachStage("render", [](FrameStage& s) { s.OnRender(); });
    }
    routines_.ResumeEndOfFrame();
    // After the end-of-frame routines, so that what they destroy goes in this frame, and before
    // the last stage hook, which runs without those objects.
    FlushDestroyed();
    ForEachStage("frame", [](FrameStage& s) { s.OnEndOfFrame(); });
    context_.keys.EndFrame();
}

// Stages run in the order they were added, and adding one again changes nothing. Only the pointer
// is kept, so a stage must be removed before it ends.
void Engine::AddStage(FrameStage& stage) {
    stageWalk_.Check("host::Engine::AddStage", "add and remove frame stages outside their hooks");
    if (std::find(stages_.begin(), stages_.end(), &stage) == stages_.end()) stages_.push_back(&stage);
}

void Engine::RemoveStage(FrameStage& stage) {
    stageWalk_.Check("host::Engine::RemoveStage", "add and remove frame stages outside their hooks");
    std::erase(stages_, &stage);
}

// Goes over all slots and checks running_ instead of the walk bits, so it also reaches components
// still waiting for their Start. Components added by a handler are left out.
void Engine::NotifyFocus(bool focused) {
    const Scope scope(*this);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->running_) Guarded("component", [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::NotifyPause(bool paused) {
    const Scope scope(*this);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->running_) Guarded("component", [&] { c->OnApplicationPause(paused); });
    }
    ForEachStage("frame", [paused](FrameStage& s) { s.OnPause(paused); });
}

void Engine::AddStartupHook(std::function<void()> hook) {
    startupHooks_.push_back(std::move(hook));
}

void Engine::RunStartupHooks() {
    if (startupDone_) return;
    // Set first, so a hook that calls back into this method does not start the hooks again.
    startupDone_ = true;
    for (auto& hook : startupHooks_) hook();
}

// Only the root's persistent_ flag counts, and a kept root keeps its subtree. Handles are gathered
// first because DestroyNow changes roots_ and its steps may free other roots in the list.
void Engine::UnloadScene() {
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* root : roots_) {
        if (!root->persistent_) doomed.emplace_back(root);
    }
    for (auto& h : doomed) {
        if (GameObject* o = h.Get()) {
            CheckNotStepping(*o, "host::Engine::UnloadScene");
            DestroyNow(*o);
        }
    }
    FlushDestroyed();
}

void Engine::FinishSceneLoad(const std::string& sceneName) {
    sceneLoaded_.Emit(sceneName);
}

void Engine::BeginConstruction(GameObject& root) {
    root.constructing_ = true;
    for (Transform* c : root.GetTransform().Children()) BeginConstruction(c->Object());
}

// For a root A with children B and D, and C under B, the order is A, B, C, D. An activation step
// may destroy or deactivate objects further on, so each is looked up through its handle and
// checked again at its turn.
void Engine::EndConstruction(GameObject& root) {
    // Clear the flag on the whole tree first, then run the steps parent first.
    RecycledVector<GameObject*> order;
    struct Walk {
        static void Collect(GameObject& o, RecycledVector<GameObject*>& out) {
            o.constructing_ = false;
            out.push_back(&o);
            for (Transform* c : o.GetTransform().Children()) Collect(c->Object(), out);
        }
    };
    Walk::Collect(root, order);
    const RecycledVector<Handle<GameObject>> handles(order.begin(), order.end());
    for (auto& h : handles) {
        GameObject* o = h.Get();
        if (o && o->activeInHierarchy_) o->RunActivation();
    }
}

}  // namespace host
