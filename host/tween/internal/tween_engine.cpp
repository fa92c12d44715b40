/*
 * Creates tweens and sequences, steps the top-level ones once per Update, and ends them. Records
 * live in two slot maps, while roots_ lists the players an update may step, each with the
 * generation its slot had when listed. A player that is nested or dies leaves a stale entry
 * behind, which is skipped until CompactRoots drops it. Death has two stages: KillNow marks the
 * record, queues it in graveyard_ and runs onKill, and ReleaseDead later destroys its callbacks
 * and frees the slot. Callbacks can re-enter the engine at many points, so the code rechecks the
 * alive flag after running them.
 */
#include "host/tween/internal/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/motion.h"

namespace host::tween_detail {
namespace {

constexpr std::size_t kDefaultTweenCapacity = 500;
constexpr std::size_t kDefaultSequenceCapacity = 100;
constexpr std::string_view kModule = "tween";

const char* KindName(PlayableKind kind) {
    return kind == PlayableKind::Tween ? "tween" : "sequence";
}

// Negative, infinite and NaN deltas become 0, so a bad frame time holds players still instead of
// moving them back or spoiling their elapsed time.
double SanitizedDelta(float delta) {
    return std::isfinite(delta) && delta > 0.0f ? delta : 0.0;
}

// A listed player that an update moves on (its generation still to be checked).
// Three switches in one test: this runs for every listed player every frame.
const std::uint8_t kPlayMask = FlagBits({.alive = true, .paused = true, .complete = true});
// Of the three masked bits only alive may be set: alive with autoKill passes, alive with paused
// does not.
const std::uint8_t kPlaying = FlagBits({.alive = true});

// A completed player without autoKill stays listed but is passed over here; a nested one is played
// by its sequence.
bool Plays(const NodeState& node) {
    return (FlagBits(node.flags) & kPlayMask) == kPlaying && !node.Nested();
}

int WantedRate(const NodeState& node) {
    return node.frameRate > 0 ? node.frameRate : Motion::EveryFrame;
}

}  // namespace

TweenEngine& TweenEngine::Instance() {
    return host::Engine::Current().State<TweenEngine>();
}

TweenEngine::TweenEngine() {
    SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
}

// Both lists get room for every record of both kinds, so that listing and killing players seldom
// has to allocate during a frame.
void TweenEngine::SetCapacity(std::size_t tweens, std::size_t sequences) {
    tweens_.Reserve(tweens);
    sequences_.Reserve(sequences);
    roots_.reserve(tweens_.Capacity() + sequences_.Capacity());
    graveyard_.reserve(tweens_.Capacity() + sequences_.Capacity());
}

// Errors are logged under every log behaviour; warnings stop at ErrorsOnly and infos need Verbose.
void TweenEngine::Error(std::string_view message) const {
    Log::Error(kModule, message);
}

void TweenEngine::Warning(std::string_view message) const {
    if (settings_.logBehaviour != TweenLogBehaviour::ErrorsOnly) Log::Warning(kModule, message);
}

void TweenEngine::Info(std::string_view message) const {
    if (settings_.logBehaviour == TweenLogBehaviour::Verbose) Log::Info(kModule, message);
}

// Slots are reused, so each flag a former player may have left is set again here. The captured
// flag and the value kind belong to tweens alone and are left to CreateTween.
void TweenEngine::InitNode(NodeState& node, float duration) {
    node.flags.alive = true;
    node.flags.paused = false;
    node.flags.complete = false;
    node.flags.completing = false;
    node.flags.ignoreTimeScale = settings_.defaultIgnoreTimeScale;
    node.flags.autoKill = settings_.defaultAutoKill;
    node.flags.hasTarget = false;
    node.parent = kNoParent;
    node.frameRate = 0;
    node.timing = Timing{};
    // Written as a negated >= so that NaN fails too; a plain duration < 0 would let it through.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Error("a duration must be zero or more seconds; using 0");
        duration = 0.0f;
    }
    node.timing.duration = duration;
}

NodeRef TweenEngine::CreateTween(TweenValue value, TweenGetter get, float duration) {
    // Taken before the insert: comparing it afterwards is how growth is noticed.
    const std::size_t capacity = tweens_.Capacity();
    const std::uint32_t index = tweens_.Insert().index;
    if (tweens_.Capacity() > capacity)
        Warning("more tweens than the capacity; storage grew to " + std::to_string(tweens_.Capacity()));
    TweenRecord& tween = Tween(index);
    InitNode(tween, duration);
    // Has to follow InitNode, which replaces the whole Timing and with it the ease.
    tween.timing.ease = settings_.defaultEase;
    tween.valueKind = Emplace(tween.track, std::move(value));
    tween.flags.captured = false;
    tweens_.AsideOf(index).get = std::move(get);
    ++aliveTweens_;
    const NodeRef ref{PlayableKind::Tween, index};
    PushRoot(ref);
    return ref;
}

NodeRef TweenEngine::CreateSequence() {
    const std::size_t capacity = sequences_.Capacity();
    const std::uint32_t index = sequences_.Insert().index;
    if (sequences_.Capacity() > capacity)
        Warning("more sequences than the capacity; storage grew to " + std::to_string(sequences_.Capacity()));
    // A sequence starts with no length and gains it from each Append and AppendInterval. It keeps
    // the linear ease of a fresh Timing, not the default ease of tweens.
    InitNode(Sequence(index), 0.0f);
    ++aliveSequences_;
    const NodeRef ref{PlayableKind::Sequence, index};
    PushRoot(ref);
    return ref;
}

// Checks neither generation nor life: the index must come from a handle already checked by Find or
// from the engine's own lists.
NodeState& TweenEngine::Node(NodeRef ref) {
    return ref.kind == PlayableKind::Tween ? static_cast<NodeState&>(tweens_[ref.index])
                                           : static_cast<NodeState&>(sequences_[ref.index]);
}

const NodeState& TweenEngine::Node(NodeRef ref) const {
    return ref.kind == PlayableKind::Tween ? static_cast<const NodeState&>(tweens_[ref.index])
                                           : static_cast<const NodeState&>(sequences_[ref.index]);
}

NodeExtras& TweenEngine::Extras(NodeRef ref) {
    return ref.kind == PlayableKind::Tween ? static_cast<NodeExtras&>(tweens_.AsideOf(ref.index))
                                           : sequences_.AsideOf(ref.index);
}

const NodeExtras& TweenEngine::Extras(NodeRef ref) const {
    return ref.kind == PlayableKind::Tween ? static_cast<const NodeExtras&>(tweens_.AsideOf(ref.index))
                                           : sequences_.AsideOf(ref.index);
}

std::uint32_t TweenEngine::Generation(NodeRef ref) const {
    return ref.kind == PlayableKind::Tween ? tweens_.KeyOf(ref.index).generation
                                           : sequences_.KeyOf(ref.index).generation;
}

// A parent index always refers to a sequence, so the climb goes on in that kind whatever it
// started from.
NodeRef TweenEngine::RootOf(NodeRef ref) const {
    while (Node(ref).Nested()) ref = {PlayableKind::Sequence, Node(ref).parent};
    return ref;
}

// The generation alone is not enough: a killed player keeps its slot until it is released, so its
// key can still match while its alive flag is already off.
const NodeState* TweenEngine::Peek(PlayableKind kind, std::uint32_t index, std::uint32_t generation) const {
    const SlotKey key{index, generation};
    const NodeState* node =
        kind == PlayableKind::Tween ? static_cast<const NodeState*>(tweens_.Find(key)) : sequences_.Find(key);
    return node && node->flags.alive ? node : nullptr;
}

NodeState* TweenEngine::Find(PlayableKind kind, std::uint32_t index, std::uint32_t generation,
                             const char* operation) {
    if (Peek(kind, index, generation)) return &Node({kind, index});
    // Tested here as well as in Info, so that the message is not put together when it would be
    // dropped.
    if (settings_.logBehaviour == TweenLogBehaviour::Verbose) {
        Info(std::string("ignored ") + operation + " on a " + KindName(kind) + " that is gone");
    }
    return nullptr;
}

void TweenEngine::PushRoot(NodeRef ref) {
    // Dropping stale entries may spare a reallocation. It must not happen during an update, which
    // walks the list by position: entries would shift and players be skipped.
    if (roots_.size() == roots_.capacity() && !updating_) CompactRoots();
    roots_.push_back({ref, Generation(ref)});
}

// False for an entry whose player died, whose slot went to a newer player, or which has moved into
// a sequence.
bool TweenEngine::Listed(const RootEntry& entry) const {
    const NodeState& node = Node(entry.ref);
    return node.flags.alive && Generation(entry.ref) == entry.generation && !node.Nested();
}

void TweenEngine::CompactRoots() {
    rootsStale_ = false;
    std::erase_if(roots_, [this](const RootEntry& entry) { return !Listed(entry); });
}

// Nested players keep their flag, as pausing the sequence around them is enough.
void TweenEngine::SetAllPaused(bool paused) {
    for (const RootEntry& entry : roots_) {
        if (Listed(entry)) Node(entry.ref).flags.paused = paused;
    }
}

// Returns true, with the error already logged, when the caller has to give up.
bool TweenEngine::RefuseNested(const NodeState& node, std::string_view operation) const {
    if (!node.Nested()) return false;
    Error(std::string(operation) + ": a tween or sequence inside a sequence is played by that sequence");
    return true;
}

void TweenEngine::SetPaused(NodeRef ref, bool paused) {
    NodeState& node = Node(ref);
    if (RefuseNested(node, paused ? "Pause" : "Play")) return;
    node.flags.paused = paused;
}

void TweenEngine::SetLoops(NodeRef ref, int loops, LoopType type) {
    NodeState& node = Node(ref);
    if (RefuseNested(node, "SetLoops")) return;
    // Elapsed time starts at -1, so a player counts as entered from its first step on, even one
    // with a delta of 0.
    if (node.timing.Entered()) {
        Error("SetLoops: loops cannot change once playing has started");
        return;
    }
    // Any negative count means endless and 0 is raised to 1: -5 becomes kEndlessLoops, 0 becomes 1
    // and 3 stays 3.
    node.timing.loops = loops < 0 ? kEndlessLoops : std::max(loops, 1);
    node.timing.loopType = type;
}

// Places the child at the sequence's current end and hands its playing over to the sequence. A
// refused child is left as it was and keeps playing on its own.
void TweenEngine::Append(std::uint32_t sequence, NodeRef child) {
    SequenceRecord& parent = Sequence(sequence);
    NodeState& node = Node(child);
    // The outer sequence has already recorded this one's length, so growing it now would put the
    // two out of step.
    if (parent.Nested()) {
        Error("Append: the sequence is already inside another sequence; finish building it first");
        return;
    }
    if (parent.timing.Entered() || parent.flags.complete) {
        Error("Append: the sequence has already started playing");
        return;
    }
    // Together with the nested check above this rules out cycles: a sequence that already has a
    // parent takes no more children, so it cannot take in one of its ancestors.
    if (child == NodeRef{PlayableKind::Sequence, sequence}) {
        Error("Append: a sequence cannot contain itself");
        return;
    }
    if (node.Nested()) {
        Error("Append: the tween or sequence is already inside a sequence");
        return;
    }
    if (node.timing.Entered() || node.flags.complete) {
        Error("Append: the tween or sequence is already playing on its own");
        return;
    }
    // Has to be settled before Total is read: with a negative loop count the length would be
    // negative and pull the sequence's end back.
    if (node.timing.Endless()) {
        Error("Append: endless loops cannot be nested; it plays once");
        node.timing.loops = 1;
    }
    const double length = node.timing.Total();
    const auto kind =
        child.kind == PlayableKind::Tween ? SequenceChild::Kind::Tween : SequenceChild::Kind::Sequence;
    // The start is the length so far. A 0.5 s tween followed by a 1 s tween with 2 loops gives
    // starts 0 and 0.5, lengths 0.5 and 2, and a sequence of 2.5 s.
    parent.children.push_back({kind, child.index, parent.timing.duration, length, {}});
    parent.timing.duration += length;
    // From here on Listed is false for the child; its entry in roots_ stays until the next
    // compaction.
    node.parent = sequence;
    rootsStale_ = true;
    // SetPaused refuses nested players, so a child that came in paused could not be resumed
    // afterwards.
    node.flags.paused = false;
}

void TweenEngine::AppendInterval(std::uint32_t sequence, float interval) {
    SequenceRecord& parent = Sequence(sequence);
    if (parent.Nested() || parent.timing.Entered() || parent.flags.complete) {
        Error("AppendInterval: the sequence has already started or is inside another sequence");
        return;
    }
    if (!(interval >= 0.0f) || !std::isfinite(interval)) {
        Error("AppendInterval: an interval must be zero or more seconds");
        return;
    }
    // A gap needs no child of its own: the next one simply starts later.
    parent.timing.duration += interval;
}

void TweenEngine::AppendCallback(std::uint32_t sequence, TweenCallback callback) {
    SequenceRecord& parent = Sequence(sequence);
    if (parent.Nested() || parent.timing.Entered() || parent.flags.complete) {
        Error("AppendCallback: the sequence has already started or is inside another sequence");
        return;
    }
    if (!callback) return;
    // A callback has no length, so whatever is appended next starts at the same time; list order
    // keeps the callback ahead of it.
    parent.children.push_back(
        {SequenceChild::Kind::Callback, 0, parent.timing.duration, 0.0, std::move(callback)});
}

// The frame of a lone tween under way: entered, its start read, its end not reached by this step. By far
// the most common step of all, kept small and inside the update's loop; every other case is left to
// AdvanceTween.
[[gnu::always_inline]] inline bool TweenEngine::StepUnderWay(TweenRecord& tween, std::uint32_t index,
                                                             double delta) {
    Timing& timing = tween.timing;
    // Each return of false comes before anything is changed, so AdvanceTween can take the same
    // step again from the start.
    if (!timing.Entered() || !tween.flags.captured || TargetGone({PlayableKind::Tween, index}, tween))
        return false;
    const double elapsed = timing.elapsed + delta;
    // With a 1 s tween at 0.98, a step of 0.016 gives 0.996 and stays here; the next gives 1.012
    // and is left to AdvanceTween, which handles completion.
    if (!timing.Endless() && elapsed >= timing.Total() - kReachTolerance) return false;
    // Its length is above 0 here: a tween of no length ends at its first step, and an endless one
    // plays once (PrepareRoot).
    timing.elapsed = elapsed;
    Write(tween, index, ProgressInside(timing, LocateHinted(timing, elapsed)));
    return true;
}

// Advance and GoTo for a top-level tween, without the dispatch on the kind of player.
void TweenEngine::AdvanceTween(TweenRecord& tween, std::uint32_t index, double delta) {
    const NodeRef ref{PlayableKind::Tween, index};
    if (!tween.timing.Entered()) PrepareRoot(tween);
    // A tween not yet entered stands at -1; the max counts that as 0, so a first step of 0.016
    // lands on 0.016 and not on -0.984.
    const double elapsed = std::max(tween.timing.elapsed, 0.0) + delta;
    // A tween whose target is gone ends without onComplete; onKill still runs.
    if (TargetGone(ref, tween)) {
        KillNow(ref);
        return;
    }
    const bool wasComplete = tween.flags.complete;
    if (!tween.flags.captured) {
        Capture(index);
        if (!tween.flags.alive) return;
    }
    tween.timing.elapsed = elapsed;
    // Elapsed may run past the end, and Locate holds it there: 2 loops of 1 s at 2.3 give loop 1
    // at time 1. With Yoyo that loop plays backward, so the tween ends on progress 0.
    Write(tween, index, Progress(tween.timing, Locate(tween.timing, elapsed)));
    if (!tween.flags.alive) return;
    tween.flags.complete = tween.timing.Finished();
    if (tween.flags.complete && !wasComplete) {
        NodeExtras& extras = tweens_.AsideOf(index);
        if (extras.onComplete) Call(ref, [&extras] { extras.onComplete(); });
    }
    // Alive is tested again because onComplete may have killed the tween, and autoKill is read
    // only now, so the callback can still change it.
    if (tween.flags.alive && tween.flags.complete && tween.flags.autoKill) KillNow(ref);
}

void TweenEngine::Update(float scaledDelta, float unscaledDelta) {
    if (depth_ > 0) {
        Error("Update: called from inside a tween callback; ignored");
        return;
    }
    const double scaled = SanitizedDelta(scaledDelta);
    const double unscaled = SanitizedDelta(unscaledDelta);
    Scope scope(*this);
    // Keeps PushRoot from compacting the list under the loop below.
    updating_ = true;
    // Players created by callbacks during this update are appended and wait for the next one.
    const std::size_t count = roots_.size();
    int wanted = 0;  // the frame rate the playing ones ask for
    for (std::size_t i = 0; i < count; ++i) {
        // Field by field, each into a register: a copy of the whole entry went through the stack. A copy
        // all the same, since callbacks may grow the list.
        const PlayableKind kind = roots_[i].ref.kind;
        const std::uint32_t index = roots_[i].ref.index;
        const std::uint32_t generation = roots_[i].generation;
        // Lone tweens are most players: theirs is the path without dispatch on the kind.
        if (kind == PlayableKind::Tween) {
            TweenRecord& tween = Tween(index);
            // A slot freed and taken again has a newer entry too; without the generation check its
            // new player would be stepped once for each.
            if (!Plays(tween) || tweens_.KeyOf(index).generation != generation) continue;
            // Counted before the step, so a player that ends in this frame still has its say.
            wanted = std::max(wanted, WantedRate(tween));
            const double delta = tween.flags.ignoreTimeScale ? unscaled : scaled;
            if (!StepUnderWay(tween, index, delta)) AdvanceTween(tween, index, delta);
        } else {
            const SequenceRecord& sequence = Sequence(index);
            if (!Plays(sequence) || sequences_.KeyOf(index).generation != generation) continue;
            wanted = std::max(wanted, WantedRate(sequence));
            Advance({kind, index}, sequence.flags.ignoreTimeScale ? unscaled : scaled);
        }
    }
    updating_ = false;
    // With nothing playing, wanted is still 0 and no frame rate is requested.
    if (wanted > 0) Motion::Request(wanted);
    // Only deaths and nesting leave stale entries: a frame without either walks the list once.
    if (rootsStale_) CompactRoots();
}

void TweenEngine::PrepareRoot(NodeState& node) {
    if (node.timing.Entered()) return;
    // Endless loops never count as finished, and the quick step divides by the duration. With one
    // loop of no length the total is 0, so the first step ends it.
    if (node.timing.Endless() && node.timing.duration <= 0.0) {
        Error("endless loops of zero length cannot play; it plays once");
        node.timing.loops = 1;
    }
}

void TweenEngine::Advance(NodeRef ref, double delta) {
    NodeState& node = Node(ref);
    PrepareRoot(node);
    GoTo(ref, std::max(node.timing.elapsed, 0.0) + delta, false);
    if (node.flags.alive && node.flags.complete && node.flags.autoKill) KillNow(ref);
}

// Takes a player to its end in one jump; killing it afterwards is left to the callers.
void TweenEngine::Finish(NodeRef ref) {
    NodeState& node = Node(ref);
    // Set before any callback can run, so that a Complete from inside one returns at once and does
    // not start a second jump.
    node.flags.completing = true;
    PrepareRoot(node);
    double end = node.timing.Total();
    if (node.timing.Endless()) {
        // Endless loops end with the loop under way.
        const CyclePoint point =
            node.timing.Entered() ? Locate(node.timing, node.timing.elapsed) : CyclePoint{0, 0.0};
        // With 1.5 s loops at 4 s the loop under way is number 2, counted from 0, so the end is 3
        // * 1.5 = 4.5 s. One that has not started ends with its first loop.
        end = static_cast<double>(point.cycle + 1) * node.timing.duration;
    }
    GoTo(ref, end, false);
    if (!node.flags.alive) return;
    node.flags.completing = false;
    // Finished is never true for endless loops, so a player can arrive here without its complete
    // flag; it is set, and onComplete called, by hand.
    if (!node.flags.complete) {
        node.flags.complete = true;
        NodeExtras& extras = Extras(ref);
        if (extras.onComplete) Call(ref, [&extras] { extras.onComplete(); });
    }
}

void TweenEngine::Complete(NodeRef ref) {
    Scope scope(*this);
    NodeState& node = Node(ref);
    if (RefuseNested(node, "Complete") || node.flags.complete || node.flags.completing) return;
    Finish(ref);
    if (node.flags.alive && node.flags.complete && node.flags.autoKill) KillNow(ref);
}

void TweenEngine::Kill(NodeRef ref, bool complete) {
    Scope scope(*this);
    NodeState& node = Node(ref);
    if (RefuseNested(node, "Kill")) return;
    // A player already complete or on its way there is not taken to its end again, only killed.
    if (complete && !node.flags.complete && !node.flags.completing) {
        Finish(ref);
        if (!node.flags.alive) return;
    }
    KillNow(ref);
}

// Call it only from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and without one it would end the program.
bool TweenEngine::Failed(NodeRef owner) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(kModule, e);
    } catch (...) {
        Log::Error(kModule, "unknown failure");
    }
    // The outermost sequence dies, not just the part that failed, since the children are played as
    // one timeline.
    if (settings_.safeMode) KillNow(RootOf(owner));
    return false;
}

void TweenEngine::KillNow(NodeRef ref) {
    NodeState& node = Node(ref);
    // With the flag cleared on the next line, before any callback, this makes a second kill
    // harmless: the player is counted, queued and reported once.
    if (!node.flags.alive) return;
    node.flags.alive = false;
    node.flags.completing = false;
    rootsStale_ = true;
    --(ref.kind == PlayableKind::Tween ? aliveTweens_ : aliveSequences_);
    graveyard_.push_back(ref);
    if (ref.kind == PlayableKind::Sequence) {
        // Children die before their sequence reports: for two tweens the order of onKill is first
        // tween, second tween, sequence. Callback children are not run.
        const auto& children = Sequence(ref.index).children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const SequenceChild& child = children[i];
            if (child.kind == SequenceChild::Kind::Tween) KillNow({PlayableKind::Tween, child.index});
            if (child.kind == SequenceChild::Kind::Sequence) KillNow({PlayableKind::Sequence, child.index});
        }
    }
    NodeExtras& extras = Extras(ref);
    if (extras.onKill) Call(ref, [&extras] { extras.onKill(); });
}

void TweenEngine::ReleaseDead() {
    // Releasing destroys captured state, whose destructors may call back into the engine.
    ++depth_;
    // Destructors run by Release may kill further players, so the list is read afresh each time
    // round until it is empty. The raised depth_ makes Update and Reset refuse calls from them.
    while (!graveyard_.empty()) {
        const NodeRef ref = graveyard_.back();
        graveyard_.pop_back();
        Release(ref);
    }
    --depth_;
}

void TweenEngine::Release(NodeRef ref) {
    // The slot is freed last: destructors run here may create players, which must not take it yet.
    NodeExtras& extras = Extras(ref);
    extras.onComplete = nullptr;
    extras.onKill = nullptr;
    extras.id.clear();
    extras.target = {};
    if (ref.kind == PlayableKind::Tween) {
        // Marked empty first: the setter's destructor may call back into the engine.
        TweenRecord& tween = Tween(ref.index);
        Clear(std::exchange(tween.valueKind, ValueKind::None), tween.track);
        tweens_.AsideOf(ref.index).get = TweenGetter{};
        tweens_.Erase(ref.index);
    } else {
        // Destroys the children's callbacks while the slot is still taken; the vector keeps its
        // capacity.
        Sequence(ref.index).children.clear();
        sequences_.Erase(ref.index);
    }
}

// Empties the engine without running onKill, since it goes past KillNow straight to Release.
// Storage keeps its size and the settings return to their defaults.
void TweenEngine::Reset() {
    if (depth_ > 0) {
        Error("Reset: called from inside a tween callback; ignored");
        return;
    }
    auto releaseAll = [this](PlayableKind kind, const auto& slots) {
        const std::size_t capacity = slots.Capacity();
        for (std::uint32_t i = 0; i < capacity; ++i) {
            // Taken also covers players that are dead but not yet released.
            if (!slots.Taken(i)) continue;
            // Cleared before the release, so that destructors calling back in find the player
            // gone.
            Node({kind, i}).flags.alive = false;
            Release({kind, i});
        }
    };
    ++depth_;
    // The loops below reach these dead players through their slots; left in the list they would be
    // released twice.
    graveyard_.clear();
    roots_.clear();
    releaseAll(PlayableKind::Tween, tweens_);
    releaseAll(PlayableKind::Sequence, sequences_);
    --depth_;
    // Release does not touch the counts, which otherwise go down in KillNow.
    aliveTweens_ = 0;
    aliveSequences_ = 0;
    ReleaseDead();
    settings_ = TweenSettings{};
}

}  // namespace host::tween_detail
