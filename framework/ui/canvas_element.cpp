/*
 * Drives a screen through showing and hiding: each entry point cancels the pending routines and
 * calls the start hook, then either finishes at once or leaves that to a delayed action. The
 * subscription flag is separate from these phases.
 */
#include "framework/ui/canvas_element.h"

#include "host/core/fields.h"

namespace Tessel::UI {

void CanvasElement::Describe(host::Fields<CanvasElement>& f) {
    DescribeCanvasElement(f);
}

void CanvasElement::CheckPhaseTimes(const CanvasElement& screen, host::LoadContext& ctx) {
    const std::pair<const char*, float> times[] = {{"showTime", screen.showTime},
                                                   {"hideTime", screen.hideTime}};
    for (const auto& [name, value] : times) {
        // Negated so that NaN, which fails both comparisons, is rejected too.
        if (!(value >= 0.0f && value <= kMaxPhaseTime)) {
            host::FieldScope scope(ctx, name);
            ctx.Fail("expected seconds from 0 to 10");
        }
    }
}

void CanvasElement::SubscribeOnce() {
    if (subscribed_) return;
    // Set before the hook, so a nested call cannot subscribe twice.
    subscribed_ = true;
    Subscribe();
}

void CanvasElement::UnsubscribeOnce() {
    if (!subscribed_) return;
    subscribed_ = false;
    Unsubscribe();
}

void CanvasElement::OnDestroy() {
    Base::OnDestroy();
    UnsubscribeOnce();
}

void CanvasElement::StopShowRoutine() {
    if (showRoutine) StopRoutine(showRoutine);
    showRoutine = {};
}

void CanvasElement::StopHideRoutine() {
    if (hideRoutine) StopRoutine(hideRoutine);
    hideRoutine = {};
}

void CanvasElement::StopRoutines() {
    StopShowRoutine();
    StopHideRoutine();
}

void CanvasElement::Show() {
    StopRoutines();
    Activate();
    OnStartShowing();
    showRoutine = DelayAction(
        showTime, [this] { FinishShowing(); }, true);
}

void CanvasElement::InstantShow() {
    StopRoutines();
    Activate();
    OnStartShowing();
    OnFinishShowing();
}

void CanvasElement::Hide() {
    // The object stays active while hiding, so a second Hide starts over: with hideTime 2, calls
    // at 0 and 1.5 seconds finish at 3.5.
    if (!Object().ActiveSelf()) return;
    StopRoutines();
    OnStartHiding();
    hideRoutine = DelayAction(
        hideTime, [this] { FinishHiding(); }, true);
}

void CanvasElement::InstantHide() {
    if (!Object().ActiveSelf()) return;
    StopRoutines();
    OnStartHiding();
    OnFinishHiding();
    Deactivate();
}

void CanvasElement::FinishShowing() {
    // Cleared before the hook, so a routine that the hook starts through Show keeps its handle.
    showRoutine = {};
    OnFinishShowing();
}

void CanvasElement::FinishHiding() {
    hideRoutine = {};
    OnFinishHiding();
    Deactivate();
}

}  // namespace Tessel::UI
