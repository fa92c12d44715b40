// Moving tweens and sequences along their timelines: values, callbacks crossed, loops.
#include <algorithm>
#include <variant>

#include "host/core/handle.h"
#include "host/tween/internal/tween_engine.h"

namespace host::tween_detail {
namespace {

// Moves a tween or sequence to an absolute elapsed time and writes the values that follow from it.
// GoTo is the common entry: a tween captures its start value on its first move and then goes
// through its setter, while a sequence splits the move into one sweep per loop cycle, and each
// sweep calls GoTo again for the children it reaches. User code runs in the middle of this and may
// kill the player, so the alive flag is checked after such calls, and a false result tells the
// caller to stop at once.
NodeRef ChildRef(const SequenceChild& child) {
    return {child.kind == SequenceChild::Kind::Tween ? PlayableKind::Tween : PlayableKind::Sequence,
            child.index};
}

}  // namespace

// With `silent`, sequence callbacks and onComplete are held back, but setters still run.
void TweenEngine::GoTo(NodeRef ref, double elapsed, bool silent) {
    NodeState& node = Node(ref);
    if (TargetGone(ref, node)) {
        // Its target was destroyed: stop without writing into it.
        KillNow(RootOf(ref));
        return;
    }
    // Sampled before the move, so onComplete runs on the step into completion and not on later
    // moves that stay there. Moving back clears the flag, and the next arrival reports again.
    const bool wasComplete = node.flags.complete;
    if (ref.kind == PlayableKind::Tween) {
        GoToTween(ref.index, elapsed);
    } else {
        GoToSequence(ref.index, elapsed, silent);
    }
    if (!node.flags.alive) return;
    node.flags.complete = node.timing.Finished();
    if (node.flags.complete && !wasComplete && !silent) {
        NodeExtras& extras = Extras(ref);
        if (extras.onComplete) Call(ref, [&extras] { extras.onComplete(); });
    }
}

void TweenEngine::Capture(std::uint32_t index) {
    TweenRecord& tween = Tween(index);
    TweenGetter& getter = tweens_.AsideOf(index).get;
    // Set before the getter runs, so a getter that fails is not tried again on the next step.
    tween.flags.captured = true;
    VisitTrack(tween.valueKind, tween.track, [&](auto& track) {
        auto& get = std::get<typename std::decay_t<decltype(track)>::Getter>(getter);
        // A failing getter leaves the value where the tween ends, so it does not jump.
        if (!Call({PlayableKind::Tween, index}, [&track, &get] { track.start = get(); })) {
            track.start = track.end;
        }
    });
}

void TweenEngine::WriteOther(TweenRecord& tween, std::uint32_t index, float progress) {
    VisitTrack(tween.valueKind, tween.track, [&](auto& track) {
        Call({PlayableKind::Tween, index},
             [&track, progress] { track.set(Interpolate(track.start, track.end, progress)); });
    });
}

void TweenEngine::GoToTween(std::uint32_t index, double elapsed) {
    TweenRecord& tween = Tween(index);
    if (!tween.flags.captured) {
        Capture(index);
        if (!tween.flags.alive) return;
    }
    // Stored only after the capture, so a tween entered here has a start value that Rewind can
    // write.
    tween.timing.elapsed = elapsed;
    Write(tween, index, Progress(tween.timing, Locate(tween.timing, elapsed)));
}

// Walks from the old to the new elapsed time cycle by cycle. With duration 2 and elapsed going
// from 1.5 to 4.5, Restart sweeps 1.5 to 2, 0 to 2 and 0 to 0.5, rewinding between them; a yoyo
// sweeps 1.5 to 2, 2 to 0 and 0 to 0.5.
void TweenEngine::GoToSequence(std::uint32_t index, double elapsed, bool silent) {
    SequenceRecord& sequence = Sequence(index);
    Timing& timing = sequence.timing;
    const bool entering = !timing.Entered();
    const bool forward = entering || elapsed >= timing.elapsed;
    // Must be located before `timing.elapsed` is overwritten below.
    const CyclePoint from = entering ? CyclePoint{0, 0.0} : Locate(timing, timing.elapsed);
    const CyclePoint to = Locate(timing, elapsed);
    timing.elapsed = elapsed;

    double position = entering ? 0.0 : Position(timing, from);
    // True when the sweep starts at a fresh edge, so callbacks lying exactly on it run. After a
    // yoyo turn it is false, since the previous sweep already ran those.
    bool fromEdge = entering;
    std::int64_t cycle = from.cycle;
    while (true) {
        const bool last = forward ? cycle >= to.cycle : cycle <= to.cycle;
        const double target =
            last ? Position(timing, to) : Position(timing, {cycle, forward ? timing.duration : 0.0});
        if (!Sweep(index, position, target, fromEdge, silent) || last) return;
        cycle += forward ? 1 : -1;
        if (timing.loopType == LoopType::Restart) {
            // A new loop starts over: everything back to its start, then played again from there.
            if (!(forward ? Rewind(index) : FastForward(index))) return;
            position = forward ? 0.0 : timing.duration;
            fromEdge = true;
        } else {
            // A yoyo turns around where it stands.
            position = target;
            fromEdge = false;
        }
    }
}

bool TweenEngine::Sweep(std::uint32_t index, double from, double to, bool fromEdge, bool silent) {
    SequenceRecord& sequence = Sequence(index);
    const NodeRef self{PlayableKind::Sequence, index};
    auto& children = sequence.children;  // fixed once the sequence plays
    if (to >= from) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            SequenceChild& child = children[i];
            // Relies on children being ordered by start time.
            if (child.start > to + kReachTolerance) break;
            if (child.kind == SequenceChild::Kind::Callback) {
                // The start of the range is excluded and its end included: sweeping 1 to 2 and
                // then 2 to 3 runs a callback at 2 once, in the first sweep.
                if (!silent && (fromEdge || child.start > from + kReachTolerance)) {
                    Call(self, [&child] { child.callback(); });
                    if (!sequence.flags.alive) return false;
                }
                continue;
            }
            const NodeRef ref = ChildRef(child);
            // A child starting at 1 with length 2 gets 1.5 when `to` is 2.5, and stays at its end,
            // 2, when `to` is 5.
            const double local = std::clamp(to - child.start, 0.0, child.length);
            if (Node(ref).timing.elapsed == local) continue;
            GoTo(ref, local, silent);
            if (!sequence.flags.alive) return false;
        }
    } else {
        // Backwards the children go last to first, so where several write the same value, the
        // earliest one has the final say.
        for (std::size_t i = children.size(); i-- > 0;) {
            SequenceChild& child = children[i];
            if (child.kind == SequenceChild::Kind::Callback) {
                if (!silent && child.start >= to - kReachTolerance &&
                    (fromEdge || child.start < from - kReachTolerance)) {
                    Call(self, [&child] { child.callback(); });
                    if (!sequence.flags.alive) return false;
                }
                continue;
            }
            const NodeRef ref = ChildRef(child);
            const NodeState& node = Node(ref);
            const double local = std::clamp(to - child.start, 0.0, child.length);
            // A child that was not entered has nothing to undo, and moving it would capture a
            // start value too early.
            if (!node.timing.Entered() || node.timing.elapsed == local) continue;
            GoTo(ref, local, silent);
            if (!sequence.flags.alive) return false;
        }
    }
    return sequence.flags.alive;
}

// Puts entered children back to their start values without running callbacks or onComplete, and
// returns false once the sequence is dead. Captured start values are kept, so each loop replays
// from the same ones.
bool TweenEngine::Rewind(std::uint32_t index) {
    SequenceRecord& sequence = Sequence(index);
    auto& children = sequence.children;
    // Last to first, so that the earliest step's start value is the one left standing.
    for (std::size_t i = children.size(); i-- > 0;) {
        const SequenceChild& child = children[i];
        if (child.kind == SequenceChild::Kind::Callback) continue;
        const NodeRef ref = ChildRef(child);
        NodeState& node = Node(ref);
        if (!node.timing.Entered()) continue;
        if (TargetGone(ref, node)) {
            KillNow(RootOf(ref));
            return false;
        }
        if (ref.kind == PlayableKind::Tween) {
            Write(Tween(ref.index), ref.index, Progress(node.timing, CyclePoint{0, 0.0}));
        } else if (!Rewind(ref.index)) {
            return false;
        }
        if (!sequence.flags.alive) return false;
        // Marks the child as not entered, so the next loop plays a nested sequence from its edge,
        // including callbacks at 0, and onComplete can run again.
        node.timing.elapsed = kNotEntered;
        node.flags.complete = false;
    }
    return sequence.flags.alive;
}

// The counterpart of Rewind for playing a Restart loop backwards: the earlier cycle is entered
// from its end, so each child is first put at its own end. First to last, so that the latest
// step's value is left standing.
bool TweenEngine::FastForward(std::uint32_t index) {
    SequenceRecord& sequence = Sequence(index);
    auto& children = sequence.children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SequenceChild& child = children[i];
        if (child.kind == SequenceChild::Kind::Callback) continue;
        GoTo(ChildRef(child), child.length, true);
        if (!sequence.flags.alive) return false;
    }
    return sequence.flags.alive;
}

}  // namespace host::tween_detail
