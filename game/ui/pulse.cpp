/*
 * Builds an endless two-fade sequence, either at once or from a finish callback placed inside
 * another sequence.
 */
#include "game/ui/pulse.h"

namespace Quarro::UI {

host::SequenceHandle StartPulse(Tessel::Core::Base& target, PulseStep first, PulseStep second) {
    return target
        .Sequence({target.Fade(first.fade, first.duration).SetEase(host::Ease::InSine),
                   target.Fade(second.fade, second.duration).SetEase(host::Ease::InSine)})
        .SetLoops(host::kEndlessLoops, host::LoopType::Restart)
        .SetFrameRate(PulseFrameRate);
}

host::SequenceHandle PulseWhenReached(Tessel::Core::Base& target, PulseStep first, PulseStep second) {
    // The callback keeps a handle instead of the reference: a target gone before the step is
    // reached simply starts nothing.
    return target.OnFinish([handle = host::Handle<Tessel::Core::Base>(&target), first, second] {
        if (Tessel::Core::Base* t = handle.Get()) StartPulse(*t, first, second);
    });
}

}  // namespace Quarro::UI
