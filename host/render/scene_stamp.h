// A 64-bit digest of what a frame's 3D pass reads apart from the instances themselves: screen size,
// clear colour, camera, light, background, and each batch's mesh, submesh, material (shader, queue,
// every property and the version of every texture it samples) and instance range. Two frames with
// the same stamp and the same instances draw the same scene picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/render/render_frame.h"

namespace host {

class StampHasher {
  public:
    void Add(const void* data, std::size_t bytes);
    template <typename T>
    void AddValue(const T& value) {
        Add(&value, sizeof(T));
    }
    std::uint64_t Value() const { return state_; }

  private:
    void Mix(std::uint64_t word);
    std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

std::uint64_t SceneLayoutStamp(const RenderFrame& frame);

}  // namespace host
