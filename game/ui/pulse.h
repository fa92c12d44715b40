// The endless pulse of a prompt on the result screens: fade to one opacity, then to another, again
// and again from the first (restart loops).
#pragma once

#include "framework/core/base.h"

namespace Quarro::UI {

// A fade this slow reads as smooth at this many frames a second; the screen rests in between.
inline constexpr int PulseFrameRate = 15;

struct PulseStep {
    float fade;
    float duration;
};

// Starts the pulse on `target` at once, both fades with the ease in-sine.
host::SequenceHandle StartPulse(Tessel::Core::Base& target, PulseStep first, PulseStep second);
// A step of a sequence that starts the pulse on `target` when it is reached.
host::SequenceHandle PulseWhenReached(Tessel::Core::Base& target, PulseStep first, PulseStep second);

}  // namespace Quarro::UI
