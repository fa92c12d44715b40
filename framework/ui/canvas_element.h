// A screen: shows and hides itself in two timed phases on unscaled time, with four hooks for the
// concrete screen's animations and two for the events that open and close it.
//
// States: hidden (inactive), showing (active, show routine running), shown (active, no routine),
// hiding (active, hide routine running). Show and InstantShow work from any state and restart the
// showing; Hide and InstantHide do nothing on a screen whose object is inactive by its own flag.
#pragma once

#include "framework/core/base.h"
#include "host/core/fields_fwd.h"
#include "host/core/routine.h"

namespace Tessel::UI {

class CanvasManager;

class CanvasElement : public Core::Base {
  public:
    static constexpr float kMaxPhaseTime = 10.0f;

    float showTime = 0.0f;  // seconds, 0 to 10
    float hideTime = 0.0f;  // seconds, 0 to 10
    host::RoutineHandle showRoutine;
    host::RoutineHandle hideRoutine;

    // Hooks; all do nothing here.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

    // Stops both routines, activates, OnStartShowing; OnFinishShowing after showTime.
    void Show();
    // Stops both routines, activates, OnStartShowing, OnFinishShowing.
    void InstantShow();
    // Stops both routines, OnStartHiding; OnFinishHiding and deactivation after hideTime.
    void Hide();
    // Stops both routines, OnStartHiding, OnFinishHiding, deactivation.
    void InstantHide();
    void StopShowRoutine();
    void StopHideRoutine();

    static void Describe(host::Fields<CanvasElement>& f);

  protected:
    // A screen destroyed before its registry (the engine destroys children first) unsubscribes itself.
    // Screens that override it call it as well.
    void OnDestroy() override;

    // Adds "showTime" and "hideTime" and the Show, InstantShow, Hide and InstantHide operations to a
    // derived screen's description:
    //   static void Describe(host::Fields<Fail>& f) {
    //       DescribeCanvasElement(f);
    //       f.Optional("dimAlpha", &Fail::dimAlpha).Operation("Continue", &Fail::Continue);
    //   }
    template <typename T>
    static void DescribeCanvasElement(host::Fields<T>& f) {
        f.template Optional<float>("showTime", &CanvasElement::showTime);
        f.template Optional<float>("hideTime", &CanvasElement::hideTime);
        f.Check([](T& screen, host::LoadContext& ctx) { CheckPhaseTimes(screen, ctx); });
        f.Operation("Show", &CanvasElement::Show);
        f.Operation("InstantShow", &CanvasElement::InstantShow);
        f.Operation("Hide", &CanvasElement::Hide);
        f.Operation("InstantHide", &CanvasElement::InstantHide);
    }

  private:
    friend class CanvasManager;

    static void CheckPhaseTimes(const CanvasElement& screen, host::LoadContext& ctx);
    void StopRoutines();
    void FinishShowing();
    void FinishHiding();
    // Subscribe and Unsubscribe run once each, through these two.
    void SubscribeOnce();
    void UnsubscribeOnce();

    bool subscribed_ = false;
};

}  // namespace Tessel::UI
