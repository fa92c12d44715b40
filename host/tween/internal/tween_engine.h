// The current engine's tweens: pooled records, the list of top-level players, and their playback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/slot_map.h"
#include "host/tween/internal/records.h"
#include "host/tween/tween_settings.h"

namespace host::tween_detail {

class TweenEngine {
  public:
    // The current host::Engine's (one per engine, ended with it).
    static TweenEngine& Instance();

    TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // New tweens and sequences are top-level and play from the next update on.
    NodeRef CreateTween(TweenValue value, TweenGetter get, float duration);
    NodeRef CreateSequence();

    // The living record behind a handle or null. `operation` names the caller in verbose logging.
    NodeState* Find(PlayableKind kind, std::uint32_t index, std::uint32_t generation, const char* operation);
    const NodeState* Peek(PlayableKind kind, std::uint32_t index, std::uint32_t generation) const;
    NodeState& Node(NodeRef ref);
    const NodeState& Node(NodeRef ref) const;
    NodeExtras& Extras(NodeRef ref);
    const NodeExtras& Extras(NodeRef ref) const;
    // The generation a handle to the living `ref` carries.
    std::uint32_t Generation(NodeRef ref) const;
    // The outermost sequence holding `ref`, or `ref` itself when it is top-level.
    NodeRef RootOf(NodeRef ref) const;

    void Update(float scaledDelta, float unscaledDelta);
    void Reset();
    void Configure(const TweenSettings& settings) { settings_ = settings; }
    const TweenSettings& Settings() const { return settings_; }
    void SetCapacity(std::size_t tweens, std::size_t sequences);
    std::size_t TweenCapacity() const { return tweens_.Capacity(); }
    std::size_t SequenceCapacity() const { return sequences_.Capacity(); }
    std::size_t AliveTweens() const { return aliveTweens_; }
    std::size_t AliveSequences() const { return aliveSequences_; }

    void PauseAll() { SetAllPaused(true); }
    void PlayAll() { SetAllPaused(false); }

    // Operations on top-level tweens and sequences; refused with an error for nested ones.
    void SetPaused(NodeRef ref, bool paused);
    void SetLoops(NodeRef ref, int loops, LoopType type);
    void Complete(NodeRef ref);
    void Kill(NodeRef ref, bool complete);

    // Building a sequence that has not started yet.
    void Append(std::uint32_t sequence, NodeRef child);
    void AppendInterval(std::uint32_t sequence, float interval);
    void AppendCallback(std::uint32_t sequence, TweenCallback callback);

    void Error(std::string_view message) const;
    void Warning(std::string_view message) const;
    void Info(std::string_view message) const;

  private:
    // Keeps dead records until no engine call is running any more, so that no caller's reference dangles.
    class Scope {
      public:
        explicit Scope(TweenEngine& engine) : engine_(engine) { ++engine_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (--engine_.depth_ == 0) engine_.ReleaseDead();
        }

      private:
        TweenEngine& engine_;
    };

    struct RootEntry {
        NodeRef ref;
        std::uint32_t generation = 0;
    };

    TweenRecord& Tween(std::uint32_t index) { return tweens_[index]; }
    SequenceRecord& Sequence(std::uint32_t index) { return sequences_[index]; }

    void InitNode(NodeState& node, float duration);
    void PushRoot(NodeRef ref);
    // Whether the entry still names a living top-level player.
    bool Listed(const RootEntry& entry) const;
    void CompactRoots();
    void SetAllPaused(bool paused);
    bool RefuseNested(const NodeState& node, std::string_view operation) const;
    void PrepareRoot(NodeState& node);
    void Finish(NodeRef ref);
    void Advance(NodeRef ref, double delta);
    bool StepUnderWay(TweenRecord& tween, std::uint32_t index, double delta);
    void AdvanceTween(TweenRecord& tween, std::uint32_t index, double delta);
    void KillNow(NodeRef ref);
    void ReleaseDead();
    void Release(NodeRef ref);

    // Playback (tween_playback.cpp).
    void GoTo(NodeRef ref, double elapsed, bool silent);
    void GoToTween(std::uint32_t index, double elapsed);
    void GoToSequence(std::uint32_t index, double elapsed, bool silent);
    bool Sweep(std::uint32_t sequence, double from, double to, bool fromEdge, bool silent);
    bool Rewind(std::uint32_t sequence);
    bool FastForward(std::uint32_t sequence);
    void Capture(std::uint32_t tween);
    // Writes the value at `progress` into the tween at `index` (`tween` is its record, passed so that it
    // need not be found again after the ease's call).
    void Write(TweenRecord& tween, std::uint32_t index, float progress);
    void WriteOther(TweenRecord& tween, std::uint32_t index, float progress);
    bool TargetGone(NodeRef ref, const NodeState& node) const {
        return node.flags.hasTarget && HandleTable::Resolve(Extras(ref).target) == nullptr;
    }
    // Runs user code; a failure is logged, and in safe mode kills the whole player `owner` belongs to.
    template <typename Fn>
    bool Call(NodeRef owner, Fn&& fn);
    // The failure Call caught, from inside its handler. Returns false.
    bool Failed(NodeRef owner);

    // Chunks of 256: the update walks 32 KB of records at a stretch before the chunk's cold column.
    SlotMap<TweenRecord, TweenExtras, 256> tweens_;
    SlotMap<SequenceRecord, NodeExtras> sequences_;
    std::vector<RootEntry> roots_;
    std::vector<NodeRef> graveyard_;
    TweenSettings settings_;
    std::size_t aliveTweens_ = 0;
    std::size_t aliveSequences_ = 0;
    int depth_ = 0;
    bool updating_ = false;
    bool rootsStale_ = false;  // a listed player died or was nested since the last compaction
};

// Inline, with its handler out of line: every running tween calls its setter every frame.
template <typename Fn>
[[gnu::always_inline]] inline bool TweenEngine::Call(NodeRef owner, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        return Failed(owner);
    }
}

// Inline for floats, most tweens; the other kinds are a call away.
[[gnu::always_inline]] inline void TweenEngine::Write(TweenRecord& tween, std::uint32_t index,
                                                      float progress) {
    if (tween.valueKind != ValueKind::Float) {
        WriteOther(tween, index, progress);
        return;
    }
    const FloatTrack& track = tween.track.floats;
    Call({PlayableKind::Tween, index},
         [&track, progress] { track.set(Interpolate(track.start, track.end, progress)); });
}

}  // namespace host::tween_detail
