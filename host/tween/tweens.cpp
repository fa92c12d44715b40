/*
 * Turns the library's static calls into calls on one shared engine. The typed creators go through
 * one template that rejects missing callables, builds the track for the value type and hands it
 * over with the getter kept apart. The node reference that comes back is wrapped into a handle
 * with the slot's current generation. The other calls are forwarded as they are.
 */
#include "host/tween/tweens.h"

#include <optional>
#include <string>

#include "host/tween/internal/tween_engine.h"

namespace host {
namespace {

using tween_detail::NodeRef;
using tween_detail::TweenEngine;
using tween_detail::TweenGetter;

TweenEngine& Engine() {
    return TweenEngine::Instance();
}

template <typename Track, typename Getter, typename Setter, typename T>
std::optional<NodeRef> CreateTrack(Getter get, Setter set, const T& end, float duration, const char* kind) {
    // A missing callable is reported and gives no node; HandleFor makes that a null handle, on
    // which chained settings do nothing.
    if (!get || !set) {
        Engine().Error(std::string(kind) + ": a tween needs both a getter and a setter");
        return std::nullopt;
    }
    // T{} only fills the place of the start value until the getter is read. The getter travels
    // separately because a track stores just the two values and the setter.
    return Engine().CreateTween(Track{T{}, end, std::move(set)},
                                TweenGetter(std::in_place_type<Getter>, std::move(get)), duration);
}

}  // namespace

TweenHandle Tweens::HandleFor(const std::optional<tween_detail::NodeRef>& ref) {
    // The generation is read right after creation, so the handle names this player and not a later
    // one in the same slot.
    return ref ? TweenHandle(ref->index, Engine().Generation(*ref)) : TweenHandle();
}

TweenHandle Tweens::Float(FloatGetter get, FloatSetter set, float end, float duration) {
    return HandleFor(
        CreateTrack<tween_detail::FloatTrack>(std::move(get), std::move(set), end, duration, "Float"));
}

TweenHandle Tweens::Vector(VectorGetter get, VectorSetter set, const glm::vec3& end, float duration) {
    return HandleFor(
        CreateTrack<tween_detail::VectorTrack>(std::move(get), std::move(set), end, duration, "Vector"));
}

TweenHandle Tweens::Rotation(RotationGetter get, RotationSetter set, const glm::quat& end, float duration) {
    return HandleFor(
        CreateTrack<tween_detail::RotationTrack>(std::move(get), std::move(set), end, duration, "Rotation"));
}

TweenHandle Tweens::Color(ColorGetter get, ColorSetter set, const glm::vec4& end, float duration) {
    return HandleFor(
        CreateTrack<tween_detail::ColorTrack>(std::move(get), std::move(set), end, duration, "Color"));
}

TweenHandle Tweens::Value(float from, float to, float duration, FloatSetter set) {
    // `from` is captured by value and so outlives this call, as the getter runs only when the
    // tween starts. Value(2, 10, 3, set) therefore starts at 2 and heads for 10 over 3 seconds. An
    // empty `set` is reported under the name "Float".
    return Float([from] { return from; }, std::move(set), to, duration);
}

SequenceHandle Tweens::Sequence() {
    const NodeRef ref = Engine().CreateSequence();
    return SequenceHandle(ref.index, Engine().Generation(ref));
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    Engine().Update(scaledDelta, unscaledDelta);
}
void Tweens::PauseAll() {
    Engine().PauseAll();
}
void Tweens::PlayAll() {
    Engine().PlayAll();
}
void Tweens::Configure(const TweenSettings& settings) {
    Engine().Configure(settings);
}
const TweenSettings& Tweens::Settings() {
    return Engine().Settings();
}
void Tweens::SetCapacity(std::size_t tweens, std::size_t sequences) {
    Engine().SetCapacity(tweens, sequences);
}
std::size_t Tweens::TweenCapacity() {
    return Engine().TweenCapacity();
}
std::size_t Tweens::SequenceCapacity() {
    return Engine().SequenceCapacity();
}
std::size_t Tweens::AliveTweens() {
    return Engine().AliveTweens();
}
std::size_t Tweens::AliveSequences() {
    return Engine().AliveSequences();
}
void Tweens::Reset() {
    Engine().Reset();
}

}  // namespace host
