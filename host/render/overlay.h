// Screen-space quads drawn over the scene (the user interface): sources add their quads each frame,
// in the order the sources were added.
#pragma once

#include <vector>

#include "host/render/render_frame.h"

namespace host {

class ScreenQuadList {
  public:
    void Add(const ScreenQuad& quad) { quads_.push_back(quad); }
    // An axis-aligned quad from `min` (top-left) to `max` (bottom-right), pixels y down.
    void AddRect(Vec2 min, Vec2 max, Color color, const Texture* texture = nullptr,
                 Vec4 uvRect = Vec4(0.0f, 1.0f, 1.0f, 0.0f));
    void Clear() { quads_.clear(); }
    std::size_t Size() const { return quads_.size(); }
    // Drops the quads added after the first `count` (a source taking back a frame it has to redo).
    void Truncate(std::size_t count) {
        if (count < quads_.size()) quads_.resize(count);
    }
    const std::vector<ScreenQuad>& Quads() const { return quads_; }

  private:
    std::vector<ScreenQuad> quads_;
};

class OverlaySource {
  public:
    virtual ~OverlaySource() = default;
    virtual void CollectQuads(ScreenQuadList& out) = 0;
};

}  // namespace host
