// What tween and sequence handles share: generation-checked, and doing nothing once their player is gone.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/core/handle.h"
#include "host/tween/ease.h"
#include "host/tween/playable_kind.h"
#include "host/tween/tween_types.h"

namespace host {

namespace tween_detail {
class TweenEngine;
}

// Setters return the handle so that settings chain: Tweens::Sequence().SetLoops(-1).SetId("pulse").
// Pause, Play, Complete and Kill act on top-level players only; one inside a sequence follows that sequence.
template <typename Self>
class PlayableHandle {
  public:
    // Alive from creation until killed (by Kill, by completing with auto-kill, by its target dying or by
    // the sequence holding it dying).
    bool Alive() const;
    explicit operator bool() const { return Alive(); }
    // Alive, not paused and not yet complete (for a nested one: its outermost sequence).
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsComplete() const;
    bool IsNested() const;
    // One loop, in seconds; a sequence's grows as steps are appended.
    float Duration() const;
    int Loops() const;
    // Time played over all loops, 0 before the first update.
    float Elapsed() const;
    std::string_view Id() const;
    Ease GetEase() const;
    bool IgnoresTimeScale() const;

    Self SetEase(Ease ease) const;
    // A count, or kEndlessLoops; only before playing starts.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Self SetId(std::string_view id) const;
    // Run on unscaled time, so that slow motion does not slow it down.
    Self SetIgnoreTimeScale(bool ignore = true) const;
    // A slow endless animation (a hint, a pulse) is shown well enough by this many frames a second
    // (1 to 255), which lets the frame loop rest in between; by default a playing one wants every
    // frame. Only a top-level player's counts.
    Self SetFrameRate(int framesPerSecond) const;
    int FrameRate() const;  // 0: every frame
    // When `target` no longer resolves, the player is killed (without completing) before it writes again.
    Self SetTarget(HandleTable::Id target) const;
    // Whether finishing kills it; when off it stays alive and complete until killed.
    Self SetAutoKill(bool autoKill) const;
    // Runs when the end is reached, by playing or by Complete / Kill(true).
    Self OnComplete(TweenCallback callback) const;
    // Runs exactly once, whichever way it dies.
    Self OnKill(TweenCallback callback) const;

    void Pause() const;
    void Play() const;
    // Jumps to the end: remaining callbacks run in order and end values are set. Endless loops end
    // with the loop under way.
    void Complete() const;
    void Kill(bool complete = false) const;

    friend bool operator==(const PlayableHandle& a, const PlayableHandle& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

  protected:
    PlayableHandle() = default;
    PlayableHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: null handle

  private:
    friend class tween_detail::TweenEngine;
    friend Self;
};

}  // namespace host
