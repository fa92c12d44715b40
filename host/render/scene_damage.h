// What changed in the scene picture since the frame before: nothing, a rectangle of pixels (some
// instances moved, nothing else did), or the whole picture. A rectangle is where the moved instances'
// meshes were and now are on screen, so redrawing everything inside it alone gives the picture a full
// redraw would.
#pragma once

#include <cstdint>
#include <vector>

#include "host/render/render_frame.h"

namespace host {

struct PixelRect {
    int x = 0;  // window pixels, origin bottom-left (as glScissor takes them)
    int y = 0;
    int width = 0;
    int height = 0;
};

class SceneDamage {
  public:
    enum class Kind { None, Region, Whole };
    struct Result {
        Kind kind = Kind::Whole;
        PixelRect rect;  // Region only
    };

    // A region larger than this share of the screen is redrawn whole.
    static constexpr float MaxRegionShare = 0.5f;
    static constexpr int MarginPixels = 2;  // covers rounding and multisample footprints

    // Compares `frame` with the frame compared before it and remembers it.
    Result Compare(const RenderFrame& frame);
    // The next comparison reports the whole picture.
    void Forget() { valid_ = false; }

  private:
    bool valid_ = false;
    std::uint64_t layout_ = 0;
    std::vector<InstanceData> instances_;
};

}  // namespace host
