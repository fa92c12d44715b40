/*
 * Passes the steps appended through a sequence handle on to the engine once the handles involved
 * still resolve. The same handle comes back either way, so a chain carries on even when a step was
 * dropped.
 */
#include "host/tween/sequence_handle.h"

#include "host/tween/internal/tween_engine.h"

namespace host {
namespace {

tween_detail::TweenEngine& Engine() {
    return tween_detail::TweenEngine::Instance();
}

}  // namespace

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    // The engine's Append receives bare indices, so both generations have to be checked here. If
    // the sequence is gone, && skips the lookup of the tween.
    if (Engine().Find(kKind, index_, generation_, "Append") &&
        Engine().Find(TweenHandle::kKind, tween.index_, tween.generation_, "Append")) {
        Engine().Append(index_, {TweenHandle::kKind, tween.index_});
    }
    return *this;
}

SequenceHandle SequenceHandle::Append(SequenceHandle sequence) const {
    if (Engine().Find(kKind, index_, generation_, "Append") &&
        Engine().Find(kKind, sequence.index_, sequence.generation_, "Append")) {
        Engine().Append(index_, {kKind, sequence.index_});
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Engine().Find(kKind, index_, generation_, "AppendInterval")) Engine().AppendInterval(index_, seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
    if (Engine().Find(kKind, index_, generation_, "AppendCallback")) {
        Engine().AppendCallback(index_, std::move(callback));
    }
    return *this;
}

}  // namespace host
