/*
 * Forwards calls on a tween or sequence handle to the tween engine, which holds the player's
 * state; the handle itself carries just a slot index and a generation. Queries look the slot up
 * with Peek and fall back to a neutral value such as false, 0 or Linear. Setters and controls go
 * through Find, which also takes the operation's name, and skip their work on null. Setters return
 * a copy of the handle either way, so a chain carries on over a dead player.
 */
#include "host/tween/playable_handle.h"

#include <algorithm>

#include "host/tween/internal/tween_engine.h"
#include "host/tween/sequence_handle.h"
#include "host/tween/tween_handle.h"

namespace host {
namespace {

using tween_detail::NodeRef;
using tween_detail::NodeState;
using tween_detail::TweenEngine;

TweenEngine& Engine() {
    return TweenEngine::Instance();
}

}  // namespace

// Declares `node` in the calling scope, so use it once per method and test the pointer before
// touching the player.
#define HOST_TWEEN_FIND(operation) \
    NodeState* node = Engine().Find(Self::kKind, index_, generation_, operation)

template <typename Self>
bool PlayableHandle<Self>::Alive() const {
    return Engine().Peek(Self::kKind, index_, generation_) != nullptr;
}

template <typename Self>
bool PlayableHandle<Self>::IsPlaying() const {
    // The {kind, index} pair below carries no generation, so it cannot tell a reused slot from the
    // original. Without this check, a handle of generation 2 on a slot now at 3 would report on
    // another player.
    if (!Alive()) return false;
    const NodeState& root = Engine().Node(Engine().RootOf({Self::kKind, index_}));
    return !root.flags.paused && !root.flags.complete;
}

template <typename Self>
bool PlayableHandle<Self>::IsPaused() const {
    if (!Alive()) return false;
    // The root's flag decides, so a tween inside a paused sequence reports paused whatever its own
    // flag says.
    return Engine().Node(Engine().RootOf({Self::kKind, index_})).flags.paused;
}

template <typename Self>
bool PlayableHandle<Self>::IsComplete() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    // Reads the player's own flag, while IsPlaying asks the root; for a nested player the two
    // answer about different nodes.
    return node && node->flags.complete;
}

template <typename Self>
bool PlayableHandle<Self>::IsNested() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node && node->Nested();
}

template <typename Self>
float PlayableHandle<Self>::Duration() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node ? static_cast<float>(node->timing.duration) : 0.0f;
}

template <typename Self>
int PlayableHandle<Self>::Loops() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node ? node->timing.loops : 0;
}

template <typename Self>
float PlayableHandle<Self>::Elapsed() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node && node->timing.Entered() ? static_cast<float>(node->timing.elapsed) : 0.0f;
}

template <typename Self>
std::string_view PlayableHandle<Self>::Id() const {
    if (!Alive()) return {};
    // The view refers to the id stored with the player, so copy it if it must outlast a later
    // SetId or the player itself.
    return Engine().Extras({Self::kKind, index_}).id;
}

template <typename Self>
Ease PlayableHandle<Self>::GetEase() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node ? node->timing.ease : Ease::Linear;
}

template <typename Self>
bool PlayableHandle<Self>::IgnoresTimeScale() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node && node->flags.ignoreTimeScale;
}

template <typename Self>
Self PlayableHandle<Self>::SetEase(Ease ease) const {
    HOST_TWEEN_FIND("SetEase");
    if (node) node->timing.ease = ease;
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::SetLoops(int loops, LoopType type) const {
    HOST_TWEEN_FIND("SetLoops");
    if (node) Engine().SetLoops({Self::kKind, index_}, loops, type);
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::SetId(std::string_view id) const {
    HOST_TWEEN_FIND("SetId");
    if (node) Engine().Extras({Self::kKind, index_}).id.assign(id);
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::SetIgnoreTimeScale(bool ignore) const {
    HOST_TWEEN_FIND("SetIgnoreTimeScale");
    if (node) node->flags.ignoreTimeScale = ignore;
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::SetFrameRate(int framesPerSecond) const {
    HOST_TWEEN_FIND("SetFrameRate");
    // Clamping has to come before the narrowing cast: 300 becomes 255 and -5 becomes 0, which
    // means every frame. A bare cast would wrap 256 to 0.
    if (node) node->frameRate = static_cast<std::uint8_t>(std::clamp(framesPerSecond, 0, 255));
    return static_cast<const Self&>(*this);
}

template <typename Self>
int PlayableHandle<Self>::FrameRate() const {
    const NodeState* node = Engine().Peek(Self::kKind, index_, generation_);
    return node ? node->frameRate : 0;
}

template <typename Self>
Self PlayableHandle<Self>::SetTarget(HandleTable::Id target) const {
    HOST_TWEEN_FIND("SetTarget");
    if (node) {
        node->flags.hasTarget = true;
        Engine().Extras({Self::kKind, index_}).target = target;
    }
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::SetAutoKill(bool autoKill) const {
    HOST_TWEEN_FIND("SetAutoKill");
    if (node) node->flags.autoKill = autoKill;
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::OnComplete(TweenCallback callback) const {
    HOST_TWEEN_FIND("OnComplete");
    // Replaces a callback set earlier, as one is kept per player. On a dead player the new
    // callback is dropped with the parameter.
    if (node) Engine().Extras({Self::kKind, index_}).onComplete = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <typename Self>
Self PlayableHandle<Self>::OnKill(TweenCallback callback) const {
    HOST_TWEEN_FIND("OnKill");
    if (node) Engine().Extras({Self::kKind, index_}).onKill = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <typename Self>
void PlayableHandle<Self>::Pause() const {
    HOST_TWEEN_FIND("Pause");
    if (node) Engine().SetPaused({Self::kKind, index_}, true);
}

template <typename Self>
void PlayableHandle<Self>::Play() const {
    HOST_TWEEN_FIND("Play");
    if (node) Engine().SetPaused({Self::kKind, index_}, false);
}

template <typename Self>
void PlayableHandle<Self>::Complete() const {
    HOST_TWEEN_FIND("Complete");
    if (node) Engine().Complete({Self::kKind, index_});
}

template <typename Self>
void PlayableHandle<Self>::Kill(bool complete) const {
    HOST_TWEEN_FIND("Kill");
    if (node) Engine().Kill({Self::kKind, index_}, complete);
}

#undef HOST_TWEEN_FIND

// The member bodies live in this source file, so other files can link only against the
// instantiations named here. A new handle type needs its own line, after the definitions and with
// its full class included.
template class PlayableHandle<TweenHandle>;
template class PlayableHandle<SequenceHandle>;

}  // namespace host
