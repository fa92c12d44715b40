/*
 * Reads, writes and animates an object's transform, colour and alpha, and keeps the list of
 * sequences it started. Position calls ask Rect() first and use the anchored position when there
 * is a rectangle, otherwise the transform; rotation and scale go straight to the transform. The
 * tween makers give the tween library a getter and a setter over the same values, plus a target
 * id. Sequence() chains such tweens, adds the result to `sequences` and installs a kill action
 * that removes it again through Forget. The pause, resume and kill calls work from that one list,
 * and disabling or destroying the component kills what is on it.
 */
#include "framework/core/base.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/core/not_implemented.h"
#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/layers.h"
#include "host/core/time.h"
#include "host/tween/tweens.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"

namespace Tessel::Core {
namespace {

using host::Vec3;

// The failure names the operation and the object, since it surfaces far from the call (a tween maker
// inside a sequence, a screen's hook). A colour or alpha operation without a graphic to act on raises
// the plain not-implemented failure, as callers that catch it expect.
[[noreturn]] void NoZ(const host::Component& c, const char* operation) {
    throw NotImplementedException(std::string(operation) + " on \"" + c.Object().Name() +
                                  "\": a UI rectangle has no z in its anchored position.");
}

// Works on its own copy of the vector, with axis 0 for x, 1 for y and 2 for z: ({1, 2, 3}, 1, 9)
// gives {1, 9, 3}. The single-axis setters use it to read, change and write back a whole vector.
Vec3 WithComponent(Vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

}  // namespace

// ---- helpers ----

host::RectTransform* Base::Rect() {
    const std::size_t count = Object().Components().size();
    // The component count serves as the cache key, so a lookup happens only after the count has
    // changed. A null result is cached too, which spares plain objects a search on every position
    // call. The starting value is the largest size_t, so the first call looks up.
    if (rectCheckedAt_ != count) {
        rect_ = Object().GetComponent<host::RectTransform>();
        rectCheckedAt_ = count;
    }
    return rect_;
}

host::Graphic* Base::FadeGraphic() {
    // The order decides which graphic is used when an object has several: image before text before
    // rich text.
    if (auto* g = Object().GetComponent<host::Image>()) return g;
    if (auto* g = Object().GetComponent<host::Text>()) return g;
    if (auto* g = Object().GetComponent<host::RichText>()) return g;
    return nullptr;
}

host::Graphic* Base::ColorGraphic() {
    // Rich text is left out here. An object whose only graphic is rich text therefore accepts
    // SetFade, Fade and Color, while GetFade, GetColor and SetColor throw.
    if (auto* g = Object().GetComponent<host::Image>()) return g;
    if (auto* g = Object().GetComponent<host::Text>()) return g;
    return nullptr;
}

// A tween of this object's values dies with the object instead of writing into it.
host::TweenHandle Base::Bound(TweenHandle tween) {
    return tween.SetTarget(HandleId());
}

// ---- immediate operations ----

void Base::Unparent() {
    GetTransform().SetParent(nullptr, true);
}
void Base::SetSiblingIndex(int index) {
    GetTransform().SetSiblingIndex(index);
}

Vec3 Base::GetPosition() {
    // A rectangle reports its z as 0 here, whereas asking for z alone throws.
    if (auto* r = Rect()) return {r->AnchoredPosition(), 0.0f};
    return GetTransform().Position();
}
float Base::GetPositionX() {
    return Rect() ? Rect()->AnchoredPosition().x : GetTransform().Position().x;
}
float Base::GetPositionY() {
    return Rect() ? Rect()->AnchoredPosition().y : GetTransform().Position().y;
}
float Base::GetPositionZ() {
    // NoZ never returns, so the transform is read only for objects without a rectangle.
    if (Rect()) NoZ(*this, "GetPositionZ");
    return GetTransform().Position().z;
}
Vec3 Base::GetLocalPosition() {
    // For a rectangle this is the same value GetPosition gives: world and local calls share the
    // anchored position.
    if (auto* r = Rect()) return {r->AnchoredPosition(), 0.0f};
    return GetTransform().LocalPosition();
}
float Base::GetLocalPositionX() {
    return Rect() ? Rect()->AnchoredPosition().x : GetTransform().LocalPosition().x;
}
float Base::GetLocalPositionY() {
    return Rect() ? Rect()->AnchoredPosition().y : GetTransform().LocalPosition().y;
}
float Base::GetLocalPositionZ() {
    if (Rect()) NoZ(*this, "GetLocalPositionZ");
    return GetTransform().LocalPosition().z;
}

host::Quat Base::GetRotation() {
    return GetTransform().Rotation();
}
host::Quat Base::GetLocalRotation() {
    return GetTransform().LocalRotation();
}
Vec3 Base::GetEulerRotation() {
    return GetTransform().EulerAngles();
}
Vec3 Base::GetLocalEulerRotation() {
    return GetTransform().LocalEulerAngles();
}
float Base::GetRotationX() {
    return GetEulerRotation().x;
}
float Base::GetRotationY() {
    return GetEulerRotation().y;
}
float Base::GetRotationZ() {
    return GetEulerRotation().z;
}
float Base::GetLocalRotationX() {
    return GetLocalEulerRotation().x;
}
float Base::GetLocalRotationY() {
    return GetLocalEulerRotation().y;
}
float Base::GetLocalRotationZ() {
    return GetLocalEulerRotation().z;
}
Vec3 Base::GetScale() {
    return GetTransform().LocalScale();
}
float Base::GetScaleX() {
    return GetScale().x;
}
float Base::GetScaleY() {
    return GetScale().y;
}
float Base::GetScaleZ() {
    return GetScale().z;
}

void Base::SetPosition(Vec3 v) {
    if (auto* r = Rect()) {
        // The z of `v` is dropped without a failure, so callers can pass a full vector to either
        // kind of object; only SetPositionZ insists on a real z.
        r->SetAnchoredPosition({v.x, v.y});
    } else {
        GetTransform().SetPosition(v);
    }
}
void Base::SetPositionX(float x) {
    if (auto* r = Rect()) {
        r->SetAnchoredPosition({x, r->AnchoredPosition().y});
    } else {
        GetTransform().SetPosition(WithComponent(GetTransform().Position(), 0, x));
    }
}
void Base::SetPositionY(float y) {
    if (auto* r = Rect()) {
        r->SetAnchoredPosition({r->AnchoredPosition().x, y});
    } else {
        GetTransform().SetPosition(WithComponent(GetTransform().Position(), 1, y));
    }
}
void Base::SetPositionZ(float z) {
    if (Rect()) NoZ(*this, "SetPositionZ");
    GetTransform().SetPosition(WithComponent(GetTransform().Position(), 2, z));
}
void Base::SetLocalPosition(Vec3 v) {
    if (auto* r = Rect()) {
        r->SetAnchoredPosition({v.x, v.y});
    } else {
        GetTransform().SetLocalPosition(v);
    }
}
void Base::SetLocalPositionX(float x) {
    // Goes through the virtual SetPositionX, so for rectangles a subclass that overrides that one
    // changes this call as well.
    if (Rect()) return SetPositionX(x);
    GetTransform().SetLocalPosition(WithComponent(GetTransform().LocalPosition(), 0, x));
}
void Base::SetLocalPositionY(float y) {
    if (Rect()) return SetPositionY(y);
    GetTransform().SetLocalPosition(WithComponent(GetTransform().LocalPosition(), 1, y));
}
void Base::SetLocalPositionZ(float z) {
    if (Rect()) NoZ(*this, "SetLocalPositionZ");
    GetTransform().SetLocalPosition(WithComponent(GetTransform().LocalPosition(), 2, z));
}

void Base::SetRotation(Quat q) {
    GetTransform().SetRotation(q);
}
void Base::SetRotation(Vec3 euler) {
    GetTransform().SetEulerAngles(euler);
}
void Base::SetLocalRotation(Quat q) {
    GetTransform().SetLocalRotation(q);
}
void Base::SetLocalRotation(Vec3 euler) {
    GetTransform().SetLocalEulerAngles(euler);
}
void Base::SetRotationX(float a) {
    // Reads all three angles back, replaces one and writes all three, so the other two are
    // rewritten with whatever the transform reports at this moment. The Vec3 argument selects the
    // Euler overload of SetRotation.
    SetRotation(WithComponent(GetEulerRotation(), 0, a));
}
void Base::SetRotationY(float a) {
    SetRotation(WithComponent(GetEulerRotation(), 1, a));
}
void Base::SetRotationZ(float a) {
    SetRotation(WithComponent(GetEulerRotation(), 2, a));
}
void Base::SetLocalRotationX(float a) {
    SetLocalRotation(WithComponent(GetLocalEulerRotation(), 0, a));
}
void Base::SetLocalRotationY(float a) {
    SetLocalRotation(WithComponent(GetLocalEulerRotation(), 1, a));
}
void Base::SetLocalRotationZ(float a) {
    SetLocalRotation(WithComponent(GetLocalEulerRotation(), 2, a));
}
// The other scale setters all end here, so overriding this overload catches them, and the ScaleX,
// ScaleY and ScaleZ tweens too. The Scale tween writes to the transform directly and passes it by.
void Base::SetScale(Vec3 v) {
    GetTransform().SetLocalScale(v);
}
void Base::SetScale(float s) {
    SetScale(Vec3(s));
}
void Base::SetScale(float x, float y, float z) {
    SetScale(Vec3(x, y, z));
}
void Base::SetScaleX(float f) {
    SetScale(WithComponent(GetScale(), 0, f));
}
void Base::SetScaleY(float f) {
    SetScale(WithComponent(GetScale(), 1, f));
}
void Base::SetScaleZ(float f) {
    SetScale(WithComponent(GetScale(), 2, f));
}

float Base::GetFade() {
    auto* g = ColorGraphic();
    if (!g) throw NotImplementedException();
    return g->Alpha();
}
void Base::SetFade(float alpha) {
    auto* g = FadeGraphic();
    if (!g) throw NotImplementedException();
    g->SetAlpha(alpha);
}
host::Color Base::GetColor() {
    auto* g = ColorGraphic();
    if (!g) throw NotImplementedException();
    return g->GetColor();
}
void Base::SetColor(host::Color color) {
    auto* g = ColorGraphic();
    if (!g) throw NotImplementedException();
    g->SetColor(color);
}

void Base::Activate() {
    Object().SetActive(true);
}
void Base::Deactivate() {
    Object().SetActive(false);
}

// ---- sequences ----

void Base::Forget(SequenceHandle sequence) {
    // Finding nothing is normal: KillSequence and KillSequences take a sequence off the list
    // before killing it, and the kill action still calls this afterwards.
    auto it = std::find(sequences.begin(), sequences.end(), sequence);
    if (it != sequences.end()) sequences.erase(it);
}

host::SequenceHandle Base::Sequence(std::initializer_list<SequenceStep> steps) {
    SequenceHandle s = host::Tweens::Sequence();
    // Sequences on the UI layer run on unscaled time, so slowing or stopping the game's time does
    // not hold them up.
    if (Object().Layer() == host::Layers::UI) s.SetIgnoreTimeScale(true);
    for (const SequenceStep& step : steps) {
        if (step.isSequence) {
            s.Append(step.sequence);
        } else {
            s.Append(step.tween);
        }
    }
    // The kill action holds a handle instead of `this`, because it may run after the component is
    // gone; Get() then gives null and nothing is removed.
    s.OnKill([owner = host::Handle<Base>(this), s] {
        if (Base* self = owner.Get()) self->Forget(s);
    });
    s.SetTarget(HandleId());
    // Appending at the end keeps the list oldest first, the order the kill calls rely on to walk
    // from newest to oldest.
    sequences.push_back(s);
    return s;
}

void Base::PauseSequence(std::string_view id) {
    // Indexing with the size read again on each pass keeps the loop within bounds even if the list
    // changes during a call.
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].Id() == id && !id.empty()) sequences[i].Pause();
    }
}
void Base::PauseSequences() {
    for (std::size_t i = 0; i < sequences.size(); ++i) sequences[i].Pause();
}
void Base::ResumeSequence(std::string_view id) {
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].Id() == id && !id.empty()) sequences[i].Play();
    }
}
void Base::ResumeSequences() {
    for (std::size_t i = 0; i < sequences.size(); ++i) sequences[i].Play();
}

void Base::KillSequence(std::string_view id, bool complete) {
    if (id.empty()) return;
    // Completing runs callbacks that may start or kill sequences of this object, so pick the matches
    // first and walk those, newest to oldest. A few fit in place, so that killing one sequence during
    // play allocates nothing.
    std::array<SequenceHandle, 8> few;
    std::vector<SequenceHandle> more;
    std::size_t count = 0;
    for (const SequenceHandle& s : sequences) {
        if (s.Id() != id) continue;
        // With ten matches, numbers 0 to 7 go into `few` and 8 and 9 into more[0] and more[1].
        // `count` covers both, so the walk below can turn an index back into its place.
        if (count < few.size()) {
            few[count] = s;
        } else {
            more.push_back(s);
        }
        ++count;
    }
    // The index is unsigned, so it is tested before it is lowered: the loop ends after 0 without
    // wrapping, and does not run at all when nothing matched.
    for (std::size_t i = count; i-- > 0;) {
        const SequenceHandle match = i < few.size() ? few[i] : more[i - few.size()];
        auto listed = std::find(sequences.begin(), sequences.end(), match);
        if (listed == sequences.end()) continue;  // a callback of an earlier one killed it already
        // The entry must go before the kill. The kill may run callbacks that change the list,
        // after which the iterator could no longer be used, and Forget would search for the entry
        // again.
        sequences.erase(listed);
        match.Kill(complete);
    }
}

void Base::KillSequences(bool complete) {
    if (sequences.empty()) return;
    // Walk the listed sequences newest to oldest out of the list, so their kill actions find nothing
    // to remove. A sequence started by a completing callback lands in the emptied list and stays.
    host::RecycledVector<SequenceHandle> listed;
    // From here until the swap back, the sequences being killed are invisible to the other calls:
    // a callback that asks ContainsSequence or IsAnySequenceRunning sees only sequences started
    // since.
    listed.swap(sequences);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) it->Kill(complete);
    // If four sequences were listed and a callback started one more, `listed` now drops the four,
    // takes a copy of the new one in its old storage and is swapped back, leaving exactly that one
    // in `sequences`.
    listed.clear();
    listed.insert(listed.end(), sequences.begin(), sequences.end());
    sequences.swap(listed);  // keeps the list's own storage: no allocation on the next Sequence
}

bool Base::ContainsSequence(std::string_view id) {
    if (id.empty()) return false;
    return std::any_of(sequences.begin(), sequences.end(),
                       [&](const SequenceHandle& s) { return s.Id() == id; });
}

bool Base::IsAnySequenceRunning() {
    // Paused sequences count as well, since pausing leaves them on the list.
    return !sequences.empty();
}

host::SequenceHandle Base::Delay(float seconds) {
    // Comes straight from the library and is not put on the list, so the pause and kill calls
    // cannot find it by itself. It is useful as a step: Sequence({MoveX(5, 1), Delay(0.5f),
    // MoveX(0, 1)}) lasts 2.5 seconds.
    return host::Tweens::Sequence().AppendInterval(seconds);
}

host::SequenceHandle Base::OnFinish(host::TweenCallback callback) {
    // A sequence holding nothing but the callback; as the last step of Sequence it fires once the
    // steps before it are done.
    return host::Tweens::Sequence().AppendCallback(std::move(callback));
}

void Base::OnDisable() {
    KillSequences(false);
}
void Base::OnDestroy() {
    // When disabling has already emptied the list, this returns at once.
    KillSequences(false);
}

// ---- tween makers ----

host::TweenHandle Base::Move(Vec3 v, float duration) {
    // A rectangle has one position for both calls, so the local version handles it.
    if (Rect()) return MoveLocal(v, duration);
    return Bound(host::Tweens::Vector([this] { return GetTransform().Position(); },
                                      [this](const Vec3& p) { GetTransform().SetPosition(p); }, v, duration));
}
host::TweenHandle Base::MoveX(float f, float duration) {
    // Uses the virtual single-axis accessors, which handle rectangles and leave the other axes as
    // they are at each update. MoveX and MoveY can therefore run side by side, while Move writes
    // the whole position.
    return Bound(host::Tweens::Float([this] { return GetPositionX(); }, [this](float x) { SetPositionX(x); },
                                     f, duration));
}
host::TweenHandle Base::MoveY(float f, float duration) {
    return Bound(host::Tweens::Float([this] { return GetPositionY(); }, [this](float y) { SetPositionY(y); },
                                     f, duration));
}
host::TweenHandle Base::MoveZ(float f, float duration) {
    // Checked when the tween is made, so the failure reaches the caller instead of surfacing from
    // the getter during play.
    if (Rect()) NoZ(*this, "MoveZ");
    return Bound(host::Tweens::Float([this] { return GetPositionZ(); }, [this](float z) { SetPositionZ(z); },
                                     f, duration));
}
host::TweenHandle Base::MoveLocal(Vec3 v, float duration) {
    if (auto* r = Rect()) {
        // The rectangle is a component of its own, so the lambdas hold a handle to it and test it
        // on each call. Once it is gone the getter gives zero and the setter does nothing.
        host::Handle<host::RectTransform> rect(r);
        return Bound(
            host::Tweens::Vector([rect] { return rect ? Vec3(rect->AnchoredPosition(), 0.0f) : Vec3(0.0f); },
                                 [rect](const Vec3& p) {
                                     if (rect) rect->SetAnchoredPosition({p.x, p.y});
                                 },
                                 Vec3(v.x, v.y, 0.0f), duration));
    }
    return Bound(host::Tweens::Vector([this] { return GetTransform().LocalPosition(); },
                                      [this](const Vec3& p) { GetTransform().SetLocalPosition(p); }, v,
                                      duration));
}
host::TweenHandle Base::MoveLocalX(float f, float duration) {
    return Bound(host::Tweens::Float([this] { return GetLocalPositionX(); },
                                     [this](float x) { SetLocalPositionX(x); }, f, duration));
}
host::TweenHandle Base::MoveLocalY(float f, float duration) {
    return Bound(host::Tweens::Float([this] { return GetLocalPositionY(); },
                                     [this](float y) { SetLocalPositionY(y); }, f, duration));
}
host::TweenHandle Base::MoveLocalZ(float f, float duration) {
    if (Rect()) NoZ(*this, "MoveLocalZ");
    return Bound(host::Tweens::Float([this] { return GetLocalPositionZ(); },
                                     [this](float z) { SetLocalPositionZ(z); }, f, duration));
}

host::TweenHandle Base::Rotate(Quat q, float duration) {
    return Bound(host::Tweens::Rotation([this] { return GetTransform().Rotation(); },
                                        [this](const Quat& r) { GetTransform().SetRotation(r); }, q,
                                        duration));
}
host::TweenHandle Base::Rotate(Vec3 euler, float duration) {
    // The angles become a quaternion, which holds an orientation and not a number of turns, so
    // extra whole turns in the angles are not played out.
    return Rotate(host::EulerToQuat(euler), duration);
}
host::TweenHandle Base::RotateX(float a, float duration) {
    // The other two angles are read now, when the tween is made, not when it starts. At angles (0,
    // 30, 0), RotateX(90, 1) heads for (90, 30, 0), even if an earlier step of the same sequence
    // has turned y by then. It also drives the whole rotation, so it competes with a RotateY
    // running at the same time.
    return Rotate(Vec3(a, GetRotationY(), GetRotationZ()), duration);
}
host::TweenHandle Base::RotateY(float a, float duration) {
    return Rotate(Vec3(GetRotationX(), a, GetRotationZ()), duration);
}
host::TweenHandle Base::RotateZ(float a, float duration) {
    return Rotate(Vec3(GetRotationX(), GetRotationY(), a), duration);
}
host::TweenHandle Base::RotateLocal(Quat q, float duration) {
    return Bound(host::Tweens::Rotation([this] { return GetTransform().LocalRotation(); },
                                        [this](const Quat& r) { GetTransform().SetLocalRotation(r); }, q,
                                        duration));
}
host::TweenHandle Base::RotateLocal(Vec3 euler, float duration) {
    return RotateLocal(host::EulerToQuat(euler), duration);
}
host::TweenHandle Base::RotateLocalX(float a, float duration) {
    // As with RotateX, the two other local angles are fixed at the moment of the call.
    return RotateLocal(Vec3(a, GetLocalRotationY(), GetLocalRotationZ()), duration);
}
host::TweenHandle Base::RotateLocalY(float a, float duration) {
    return RotateLocal(Vec3(GetLocalRotationX(), a, GetLocalRotationZ()), duration);
}
host::TweenHandle Base::RotateLocalZ(float a, float duration) {
    return RotateLocal(Vec3(GetLocalRotationX(), GetLocalRotationY(), a), duration);
}

host::TweenHandle Base::Scale(Vec3 v, float duration) {
    return Bound(host::Tweens::Vector([this] { return GetTransform().LocalScale(); },
                                      [this](const Vec3& s) { GetTransform().SetLocalScale(s); }, v,
                                      duration));
}
host::TweenHandle Base::Scale(float s, float duration) {
    return Scale(Vec3(s), duration);
}
host::TweenHandle Base::ScaleX(float f, float duration) {
    return Bound(
        host::Tweens::Float([this] { return GetScaleX(); }, [this](float x) { SetScaleX(x); }, f, duration));
}
host::TweenHandle Base::ScaleY(float f, float duration) {
    return Bound(
        host::Tweens::Float([this] { return GetScaleY(); }, [this](float y) { SetScaleY(y); }, f, duration));
}
host::TweenHandle Base::ScaleZ(float f, float duration) {
    return Bound(
        host::Tweens::Float([this] { return GetScaleZ(); }, [this](float z) { SetScaleZ(z); }, f, duration));
}

host::TweenHandle Base::Fade(float alpha, float duration) {
    // Without a graphic this throws at the call, before any tween exists.
    auto* g = FadeGraphic();
    if (!g) throw NotImplementedException();
    host::Handle<host::Graphic> graphic(g);
    // The final SetTarget names the graphic's id after Bound has named this component's, so the
    // tween is tied to the object it really writes to.
    return Bound(host::Tweens::Float([graphic] { return graphic ? graphic->Alpha() : 0.0f; },
                                     [graphic](float a) {
                                         if (graphic) graphic->SetAlpha(a);
                                     },
                                     alpha, duration))
        .SetTarget(g->HandleId());
}

host::TweenHandle Base::Color(host::Color color, float duration) {
    // Takes rich text too, unlike SetColor, so a colour that cannot be set at once on such an
    // object can still be tweened.
    auto* g = FadeGraphic();
    if (!g) throw NotImplementedException();
    host::Handle<host::Graphic> graphic(g);
    return host::Tweens::Color([graphic] { return graphic ? graphic->GetColor() : host::Color(0.0f); },
                               [graphic](const host::Color& c) {
                                   if (graphic) graphic->SetColor(c);
                               },
                               color, duration)
        .SetTarget(g->HandleId());
}

// ---- delays ----

host::Routine Base::DelayRoutine(float delay, std::function<void()> action, bool timeIndependent) {
    float remaining = delay;
    // The test comes before the subtraction and accepts 0, so a delay of 0 still waits one frame.
    // With 0.05 and frames of 0.02, `remaining` goes 0.03, 0.01, -0.01, and the action runs after
    // three waits.
    while (remaining >= 0.0f) {
        // Scaled time adds nothing while the time scale is 0, so such a delay stands still until
        // time moves again; the unscaled one goes on counting.
        remaining -= timeIndependent ? host::Time::UnscaledDeltaTime() : host::Time::DeltaTime();
        co_await host::WaitForNextFrame{};
    }
    action();
}

host::RoutineHandle Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
    // DelayRoutine takes the action by value, so it lives in the coroutine's own frame across the
    // waits; a reference parameter would dangle once this call returns.
    return StartRoutine(DelayRoutine(delay, std::move(action), timeIndependent));
}

}  // namespace Tessel::Core
