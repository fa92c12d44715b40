/*
 * Decides how much of the 3D picture must be redrawn by comparing a frame with the one remembered
 * from the previous call. A layout stamp covers everything but the instances; if it matches, the
 * instances are compared one by one, and the old and new screen footprints of those that differ
 * are joined into one rectangle. Where no trustworthy rectangle can be given, the answer is Whole.
 */
#include "host/render/scene_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/render/mesh.h"
#include "host/render/scene_stamp.h"

namespace host {
namespace {

struct Area {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
};

// Adds the screen footprint of `bounds` under `model`; false when part of it is behind the camera.
bool AddFootprint(Area& area, const Bounds& bounds, const Mat4& model, const Mat4& viewProjection, int width,
                  int height) {
    // Projects the eight corners of the mesh's box; bits 0, 1 and 2 of the corner number choose
    // max over min for x, y and z, so corner 5 is (max, min, max).
    const Mat4 m = viewProjection * model;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                     (corner & 4) ? bounds.max.z : bounds.min.z);
        const Vec4 clip = m * Vec4(p, 1.0f);
        // Dividing by a w near zero or below would give a meaningless position. Written as a
        // negation, the test also rejects NaN.
        if (!(clip.w > 1e-4f)) return false;
        // Maps -1..1 to pixels: x = 0 in an 800 pixel wide frame lands on 400.
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        area.minX = std::min(area.minX, x);
        area.minY = std::min(area.minY, y);
        area.maxX = std::max(area.maxX, x);
        area.maxY = std::max(area.maxY, y);
    }
    return true;
}

}  // namespace

SceneDamage::Result SceneDamage::Compare(const RenderFrame& frame) {
    const std::uint64_t layout = SceneLayoutStamp(frame);
    // An equal stamp means equal batch ranges and camera, so index i is the same slot of the same
    // mesh in both frames, and the old model can be projected with the current matrices.
    const bool comparable = valid_ && layout == layout_ && instances_.size() == frame.instances.size();
    Result result;
    if (comparable) {
        const Mat4 viewProjection = frame.projection * frame.view;
        Area area;
        bool bounded = true;
        for (const DrawBatch& batch : frame.batches) {
            for (std::uint32_t i = batch.firstInstance;
                 bounded && i < batch.firstInstance + batch.instanceCount; ++i) {
                // A bytewise test, so a changed tint counts as well as a moved model.
                if (std::memcmp(&instances_[i], &frame.instances[i], sizeof(InstanceData)) == 0) continue;
                const Bounds& bounds = batch.mesh->GetBounds();
                // Both places are needed: the old one to uncover what lay behind, the new one to
                // draw the instance. One failure ends the search.
                bounded = AddFootprint(area, bounds, instances_[i].model, viewProjection, frame.width,
                                       frame.height) &&
                          AddFootprint(area, bounds, frame.instances[i].model, viewProjection, frame.width,
                                       frame.height);
            }
        }
        if (!bounded) {
            result.kind = Kind::Whole;
        } else if (area.minX > area.maxX) {
            result.kind = Kind::None;
        } else {
            const int x0 = std::max(0, static_cast<int>(std::floor(area.minX)) - MarginPixels);
            const int y0 = std::max(0, static_cast<int>(std::floor(area.minY)) - MarginPixels);
            const int x1 = std::min(frame.width, static_cast<int>(std::ceil(area.maxX)) + MarginPixels);
            const int y1 = std::min(frame.height, static_cast<int>(std::ceil(area.maxY)) + MarginPixels);
            // Widened to 64 bits before multiplying so that large frames do not overflow int.
            const long long pixels = static_cast<long long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
            if (x1 <= x0 || y1 <= y0) {
                result.kind = Kind::None;  // moved entirely off screen
            } else if (static_cast<float>(pixels) >
                       MaxRegionShare * static_cast<float>(frame.width) * static_cast<float>(frame.height)) {
                result.kind = Kind::Whole;
            } else {
                result.kind = Kind::Region;
                result.rect = {x0, y0, x1 - x0, y1 - y0};
            }
        }
    }
    valid_ = true;
    layout_ = layout;
    instances_.assign(frame.instances.begin(), frame.instances.end());
    return result;
}

}  // namespace host
