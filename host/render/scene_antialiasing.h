// How the edges of the 3D pass are smoothed. The edge filter (fast approximate antialiasing over the
// kept scene picture) costs one pass over the pixels on any driver; multisampling the offscreen scene
// costs its samples' fragment work, which a software rasterizer pays in full. The user interface is
// drawn over the result, untouched by either.
#pragma once

namespace host {

struct SceneAntialiasing {
    bool edgeFilter = true;
    int samples = 0;  // multisampling of the scene; -1: as many as the window's framebuffer has

    static constexpr SceneAntialiasing None() { return {.edgeFilter = false, .samples = 0}; }
    static constexpr SceneAntialiasing Multisampled(int samples) {
        return {.edgeFilter = false, .samples = samples};
    }
};

}  // namespace host
