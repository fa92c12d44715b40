// Triangle meshes: vertices, indices and submeshes (index ranges drawn with one material each).
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/core/handle.h"
#include "host/core/math.h"

namespace host {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};
};

struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

class Mesh : public Trackable {
  public:
    // Without submeshes the whole index list is one submesh. Throws std::invalid_argument when an
    // index or a submesh range points past the data.
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<Submesh> submeshes = {});

    const std::string& Name() const { return name_; }
    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    std::span<const Submesh> Submeshes() const { return submeshes_; }
    int SubmeshCount() const { return static_cast<int>(submeshes_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& GetBounds() const { return bounds_; }
    // Unique for the life of the process; orders batches deterministically.
    std::uint32_t Serial() const { return serial_; }

  private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Submesh> submeshes_;
    Bounds bounds_;
    std::uint32_t serial_;
};

}  // namespace host
