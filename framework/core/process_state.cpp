/*
 * Resets each process-wide service through its own static call; a new service with such state
 * needs its own line here.
 */
#include "framework/core/process_state.h"

#include "host/core/layers.h"
#include "host/input/keyboard.h"
#include "host/input/pointer.h"
#include "host/tween/tweens.h"
#include "host/ui/immediate_label.h"

namespace Tessel::Core {

void ResetProcessState() {
    host::Tweens::Reset();
    host::Keyboard::Reset();
    host::PointerQueue::Clear();
    host::ImmediateLabel::Clear();
    host::Layers::ResetNames();
}

}  // namespace Tessel::Core
