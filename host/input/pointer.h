// The current engine's queue of pointer input (see host/core/pointer_events.h), for code that has no
// engine at hand.
#pragma once

#include <span>

#include "host/core/frame_context.h"
#include "host/core/pointer_events.h"

namespace host {

class PointerQueue {
  public:
    static void Push(PointerInput input) { Queue().Push(input); }
    static void PushMotion(int pointerId, Vec2 position) { Queue().PushMotion(pointerId, position); }
    static std::span<const PointerInput> Take() { return Queue().Take(); }
    static void Clear() { Queue().Clear(); }

  private:
    static PointerEvents& Queue() { return FrameContext::Current().pointers; }
};

}  // namespace host
