// What changed in the overlay since the frame before: nothing, the rectangle around the quads that
// moved, changed or sample a texture that changed (where they were and where they are), or all of it
// (quads added or removed).
#pragma once

#include <cstdint>
#include <vector>

#include "host/render/render_frame.h"
#include "host/render/scene_damage.h"

namespace host {

class OverlayDamage {
  public:
    static constexpr int MarginPixels = 1;

    // Compares `frame`'s overlay with the one compared before it and remembers it.
    SceneDamage::Result Compare(const RenderFrame& frame);
    void Forget() { valid_ = false; }

  private:
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<ScreenQuad> quads_;
    std::vector<std::uint64_t> versions_;  // of each quad's texture
};

// The smallest result that covers both: nothing and a region give the region, any whole gives whole.
SceneDamage::Result Union(const SceneDamage::Result& a, const SceneDamage::Result& b);
// A region grown by `pixels` on every side, within a width × height picture; other results as they are.
SceneDamage::Result Widen(const SceneDamage::Result& damage, int pixels, int width, int height);

}  // namespace host
