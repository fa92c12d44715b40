// Base of most scene components: transform accessors that treat UI rectangles by their anchored
// position, tween makers, the sequences the object started, and delays.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/tween/sequence_handle.h"
#include "host/tween/tween_handle.h"
#include "host/tween/tween_types.h"

namespace host {
class RectTransform;
class Graphic;
}  // namespace host

namespace Tessel::Core {

// One step of Sequence(...): a tween or a whole sequence.
struct SequenceStep {
    SequenceStep(host::TweenHandle t) : tween(t) {}
    SequenceStep(host::SequenceHandle s) : sequence(s), isSequence(true) {}
    host::TweenHandle tween;
    host::SequenceHandle sequence;
    bool isSequence = false;
};

class Base : public host::Component {
  public:
    using Vec3 = host::Vec3;
    using Quat = host::Quat;
    using TweenHandle = host::TweenHandle;
    using SequenceHandle = host::SequenceHandle;

    // Every sequence started through Sequence on this object that has not died yet, oldest first.
    host::RecycledVector<SequenceHandle> sequences;

    // Room for a few sequences up front, so that the first tween of an object made during play
    // (a hand-placed obstacle sinking) does not allocate in that frame.
    Base() { sequences.reserve(4); }

    virtual void Unparent();
    virtual void SetSiblingIndex(int index);

    virtual Vec3 GetPosition();
    virtual float GetPositionX();
    virtual float GetPositionY();
    virtual float GetPositionZ();
    virtual Vec3 GetLocalPosition();
    virtual float GetLocalPositionX();
    virtual float GetLocalPositionY();
    virtual float GetLocalPositionZ();
    virtual Quat GetRotation();
    virtual Quat GetLocalRotation();
    virtual Vec3 GetEulerRotation();
    virtual Vec3 GetLocalEulerRotation();
    virtual float GetRotationX();
    virtual float GetRotationY();
    virtual float GetRotationZ();
    virtual float GetLocalRotationX();
    virtual float GetLocalRotationY();
    virtual float GetLocalRotationZ();
    virtual Vec3 GetScale();
    virtual float GetScaleX();
    virtual float GetScaleY();
    virtual float GetScaleZ();

    virtual void SetPosition(Vec3 v);
    virtual void SetPositionX(float x);
    virtual void SetPositionY(float y);
    virtual void SetPositionZ(float z);
    virtual void SetLocalPosition(Vec3 v);
    virtual void SetLocalPositionX(float x);
    virtual void SetLocalPositionY(float y);
    virtual void SetLocalPositionZ(float z);
    virtual void SetRotation(Quat q);
    virtual void SetRotation(Vec3 euler);
    virtual void SetLocalRotation(Quat q);
    virtual void SetLocalRotation(Vec3 euler);
    virtual void SetRotationX(float a);
    virtual void SetRotationY(float a);
    virtual void SetRotationZ(float a);
    virtual void SetLocalRotationX(float a);
    virtual void SetLocalRotationY(float a);
    virtual void SetLocalRotationZ(float a);
    virtual void SetScale(Vec3 v);
    virtual void SetScale(float s);
    virtual void SetScale(float x, float y, float z);
    virtual void SetScaleX(float f);
    virtual void SetScaleY(float f);
    virtual void SetScaleZ(float f);

    // Sequence bookkeeping. Ids are compared exactly; a sequence without an id matches none.
    virtual SequenceHandle Sequence(std::initializer_list<SequenceStep> steps);
    virtual void PauseSequence(std::string_view id);
    virtual void PauseSequences();
    virtual void ResumeSequence(std::string_view id);
    virtual void ResumeSequences();
    virtual void KillSequence(std::string_view id, bool complete);
    virtual void KillSequences(bool complete);
    virtual bool ContainsSequence(std::string_view id);
    virtual bool IsAnySequenceRunning();
    virtual SequenceHandle Delay(float seconds);
    virtual SequenceHandle OnFinish(host::TweenCallback callback);

    // Tween makers: from the current value to the end value over `duration` seconds.
    virtual TweenHandle Move(Vec3 v, float duration);
    virtual TweenHandle MoveX(float f, float duration);
    virtual TweenHandle MoveY(float f, float duration);
    virtual TweenHandle MoveZ(float f, float duration);
    virtual TweenHandle MoveLocal(Vec3 v, float duration);
    virtual TweenHandle MoveLocalX(float f, float duration);
    virtual TweenHandle MoveLocalY(float f, float duration);
    virtual TweenHandle MoveLocalZ(float f, float duration);
    virtual TweenHandle Rotate(Quat q, float duration);
    virtual TweenHandle Rotate(Vec3 euler, float duration);
    virtual TweenHandle RotateX(float a, float duration);
    virtual TweenHandle RotateY(float a, float duration);
    virtual TweenHandle RotateZ(float a, float duration);
    virtual TweenHandle RotateLocal(Quat q, float duration);
    virtual TweenHandle RotateLocal(Vec3 euler, float duration);
    virtual TweenHandle RotateLocalX(float a, float duration);
    virtual TweenHandle RotateLocalY(float a, float duration);
    virtual TweenHandle RotateLocalZ(float a, float duration);
    virtual TweenHandle Scale(Vec3 v, float duration);
    virtual TweenHandle Scale(float s, float duration);
    virtual TweenHandle ScaleX(float f, float duration);
    virtual TweenHandle ScaleY(float f, float duration);
    virtual TweenHandle ScaleZ(float f, float duration);
    virtual TweenHandle Fade(float alpha, float duration);
    virtual TweenHandle Color(host::Color color, float duration);

    virtual float GetFade();
    virtual void SetFade(float alpha);
    virtual host::Color GetColor();
    virtual void SetColor(host::Color color);

    void Activate();
    void Deactivate();
    // Runs `action` after `delay` seconds (unscaled when timeIndependent), never in the starting frame.
    host::RoutineHandle DelayAction(float delay, std::function<void()> action, bool timeIndependent);
    host::Routine DelayRoutine(float delay, std::function<void()> action, bool timeIndependent);

  protected:
    // The reaction to deactivation (and destruction): running sequences stop where they are.
    // Subclasses that override it call it as well.
    void OnDisable() override;
    void OnDestroy() override;

    host::RectTransform* Rect();

  private:
    TweenHandle Bound(TweenHandle tween);
    host::Graphic* FadeGraphic();   // image, text, rich text
    host::Graphic* ColorGraphic();  // image, text
    void Forget(SequenceHandle sequence);

    host::RectTransform* rect_ = nullptr;
    std::size_t rectCheckedAt_ = static_cast<std::size_t>(-1);  // component count when rect_ was looked up
};

}  // namespace Tessel::Core
