// Pooled storage records of tweens and sequences, split in two: what every frame reads of every player
// (the record) and what only building, ending and the handles touch (the extras, kept aside).
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/core/handle.h"
#include "host/tween/internal/timing.h"
#include "host/tween/internal/tween_value.h"
#include "host/tween/playable_kind.h"
#include "host/tween/tween_types.h"

namespace host::tween_detail {

inline constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();

struct NodeRef {
    PlayableKind kind = PlayableKind::Tween;
    std::uint32_t index = 0;
    friend bool operator==(NodeRef, NodeRef) = default;
};

// A player's switches, in one byte so that the update can test several at once (FlagBits).
struct NodeFlags {
    bool alive : 1 = false;
    bool paused : 1 = false;
    bool complete : 1 = false;
    bool completing : 1 = false;  // jumping to its end; guards against re-entrant completion
    bool ignoreTimeScale : 1 = false;
    bool autoKill : 1 = false;
    bool hasTarget : 1 = false;  // its target is in the extras
    bool captured : 1 = false;   // a tween's start value read
};
static_assert(sizeof(NodeFlags) == 1);

inline std::uint8_t FlagBits(NodeFlags flags) {
    return std::bit_cast<std::uint8_t>(flags);
}

// What tweens and sequences have in common and a frame reads, in 32 bytes: with a tween's track the
// record fills two cache lines. The slot map holding it keeps the generation that handles are checked
// against; the record stays taken from its death until the engine call that killed it returns, so that
// no caller's reference to it is reused meanwhile.
struct NodeState {
    Timing timing;
    std::uint32_t parent = kNoParent;       // index of the enclosing sequence
    ValueKind valueKind = ValueKind::None;  // of a tween's track; None for sequences
    NodeFlags flags;
    // Frames a second enough to show a top-level player's changes; 0: every frame (see Motion).
    std::uint8_t frameRate = 0;

    bool Nested() const { return parent != kNoParent; }
};

// What tweens and sequences have in common and frames pass over.
struct NodeExtras {
    TweenCallback onComplete;
    TweenCallback onKill;
    std::string id;
    HandleTable::Id target{};  // read only when the record says it has one
};

// Aligned so that every record starts a cache line.
struct alignas(64) TweenRecord : NodeState {
    TweenRecord() = default;
    TweenRecord(const TweenRecord&) = delete;
    TweenRecord& operator=(const TweenRecord&) = delete;
    ~TweenRecord() { Clear(valueKind, track); }

    TrackSlot track;  // of valueKind
};

static_assert(sizeof(NodeState) <= 32, "the state shares its cache line with a track's values");
static_assert(sizeof(TweenRecord) == 128, "a tween's step reads two cache lines");

struct TweenExtras : NodeExtras {
    TweenGetter get;  // read once, when the tween starts
};

struct SequenceChild {
    enum class Kind : std::uint8_t { Tween, Sequence, Callback };
    Kind kind = Kind::Callback;
    std::uint32_t index = 0;
    double start = 0.0;   // on the sequence's timeline
    double length = 0.0;  // all loops of the child
    TweenCallback callback;
};

struct SequenceRecord : NodeState {
    // Room for a typical sequence, so that building one allocates nothing.
    static constexpr std::size_t kReservedChildren = 8;
    SequenceRecord() { children.reserve(kReservedChildren); }
    std::vector<SequenceChild> children;  // in timeline order
};

}  // namespace host::tween_detail
