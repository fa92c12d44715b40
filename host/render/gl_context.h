// What the window needs of the GL context it made current, without GL types in its files.
#pragma once

#include <string>

namespace host {

// The driver's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)", ...); empty when it gives none.
std::string GlRendererName();

// A fence after each presented frame, waited for before the next one is fenced, so that a loop that
// runs faster than the driver draws never queues frames without bound.
class GlFrameFence {
  public:
    GlFrameFence() = default;
    GlFrameFence(const GlFrameFence&) = delete;
    GlFrameFence& operator=(const GlFrameFence&) = delete;
    ~GlFrameFence() { Release(); }

    // Waits (up to a second) for the previous frame's fence, then fences this frame's commands.
    void AfterSwap();
    // Drops the pending fence; call while the context is still current.
    void Release();

  private:
    void* pending_ = nullptr;  // GLsync
};

}  // namespace host
