// The tween library's entry points: creating tweens and sequences, the per-frame update, global control.
#pragma once

#include <cstddef>
#include <optional>

#include "host/tween/sequence_handle.h"
#include "host/tween/tween_handle.h"
#include "host/tween/tween_settings.h"
#include "host/tween/tween_types.h"

namespace host {

namespace tween_detail {
struct NodeRef;
}

// The current host::Engine's tweens behind static calls (one tween engine per host engine). Main thread only.
// A new tween or sequence plays from the library's next update on; a tween reads its start value through
// its getter at that moment (or, inside a sequence, when the sequence reaches it).
class Tweens {
  public:
    // Called once per frame by the host. Players ignoring the time scale advance by the unscaled delta.
    static void Update(float scaledDelta, float unscaledDelta);

    // Tweens through a getter/setter pair from the value read at start to `end`.
    static TweenHandle Float(FloatGetter get, FloatSetter set, float end, float duration);
    static TweenHandle Vector(VectorGetter get, VectorSetter set, const glm::vec3& end, float duration);
    // Takes the shorter arc between the start and end rotations.
    static TweenHandle Rotation(RotationGetter get, RotationSetter set, const glm::quat& end, float duration);
    static TweenHandle Color(ColorGetter get, ColorSetter set, const glm::vec4& end, float duration);
    // From `from` to `to`, calling `set` with each value.
    static TweenHandle Value(float from, float to, float duration, FloatSetter set);
    static SequenceHandle Sequence();

    // Pauses every top-level tween and sequence; PlayAll plays every paused one, including those paused
    // one by one before.
    static void PauseAll();
    static void PlayAll();

    static void Configure(const TweenSettings& settings);
    static const TweenSettings& Settings();
    // Storage reserved up front (the game asks for 500 tweens and 100 sequences); grows when exceeded.
    static void SetCapacity(std::size_t tweens, std::size_t sequences);
    static std::size_t TweenCapacity();
    static std::size_t SequenceCapacity();
    // Living tweens and sequences, nested ones included.
    static std::size_t AliveTweens();
    static std::size_t AliveSequences();

    // Drops everything without running callbacks and restores the default settings (for tests).
    static void Reset();

  private:
    static TweenHandle HandleFor(const std::optional<tween_detail::NodeRef>& ref);
};

}  // namespace host
