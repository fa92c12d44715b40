// Collects vertices and triangles for the procedural meshes, keeping the winding rule of mesh.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/render/mesh.h"

namespace host {

class MeshBuilder {
  public:
    std::uint32_t AddVertex(const Vertex& v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // The triangle wound so that it faces `outward`.
    void AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward);
    std::size_t VertexCount() const { return vertices_.size(); }

    // A flat convex polygon (corners in order, either way round) facing `outward`; the winding is
    // fixed to match. `uvs`, when given, has one entry per corner.
    void AddFace(std::span<const Vec3> corners, Vec3 outward, Color color = Color(1.0f),
                 std::span<const Vec2> uvs = {});
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color = Color(1.0f));

    // A surface of revolution around y. `profile` gives (radius, y) from bottom to top; normals are
    // smooth along the profile and around. Caps close the ends whose radius is above zero. With
    // `inside` the surface faces the axis (a pit seen from within).
    struct LatheOptions {
        int segments = 24;
        bool capBottom = true;
        bool capTop = true;
        bool inside = false;
        bool faceted = false;  // flat facets (a cut gem) instead of smooth normals
        Color bottomColor{1.0f};
        Color topColor{1.0f};
    };
    void AddLathe(std::span<const Vec2> profile, const LatheOptions& options);

    // Starts a new submesh at the current index (the first one starts implicitly).
    void BeginSubmesh();

    std::unique_ptr<Mesh> Build(std::string name);

  private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> submeshStarts_;
};

}  // namespace host
