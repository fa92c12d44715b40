/*
 * Gathers vertices and indices in growing arrays and hands them to a Mesh in Build, which leaves
 * the builder empty for reuse. Flat shapes go through AddFace, which gives them their own vertices
 * and picks the winding from an outward direction. AddLathe either emits such faces or shares
 * vertices between bands for smooth shading. Indices are absolute within the builder, so shapes
 * can be added one after another.
 */
#include "host/render/mesh_builder.h"

#include <cmath>
#include <numbers>

namespace host {

std::uint32_t MeshBuilder::AddVertex(const Vertex& v) {
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

// The three vertices must already be added. With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross
// product is (0,0,1); for outward (0,0,-1) the dot is -1 and a, c, b is stored. A dot of zero
// keeps the given order.
void MeshBuilder::AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3 n = glm::cross(vertices_[b].position - vertices_[a].position,
                              vertices_[c].position - vertices_[a].position);
    if (glm::dot(n, outward) < 0.0f) {
        AddTriangle(a, c, b);
    } else {
        AddTriangle(a, b, c);
    }
}

void MeshBuilder::AddFace(std::span<const Vec3> corners, Vec3 outward, Color color,
                          std::span<const Vec2> uvs) {
    if (corners.size() < 3) return;
    // The direction may have any length except zero, which cannot be normalised.
    const Vec3 normal = glm::normalize(outward);
    const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Corners are not shared with other faces, so the edges between faces stay hard.
        AddVertex({corners[i], normal, i < uvs.size() ? uvs[i] : Vec2(0.0f), color});
    }
    // Newell's normal of the polygon tells which way round the corners go.
    Vec3 newell(0.0f);
    // The sum is twice the area along the polygon's normal. For the unit square (0,0), (1,0),
    // (1,1), (0,1) in the xy plane it is (0,0,2), so a face meant to look along -z counts as
    // reversed.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        newell += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
    }
    const bool reversed = glm::dot(newell, normal) < 0.0f;
    // A fan from the first corner, which is why the polygon must be convex. A quad gives (0,1,2)
    // and (0,2,3), or (0,2,1) and (0,3,2) when reversed.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        if (reversed) {
            AddTriangle(first, first + i + 1, first + i);
        } else {
            AddTriangle(first, first + i, first + i + 1);
        }
    }
}

// The corners must follow the outline, not cross it; a gets uv (0,0) and c gets (1,1).
void MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
    const Vec3 corners[] = {a, b, c, d};
    const Vec2 uvs[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddFace(corners, outward, color, uvs);
}

void MeshBuilder::AddLathe(std::span<const Vec2> profile, const LatheOptions& o) {
    const std::size_t n = profile.size();
    if (n < 2 || o.segments < 3) return;
    const float side = o.inside ? -1.0f : 1.0f;
    const float yMin = profile.front().y;
    const float yMax = profile.back().y;
    // Blends by height between the first and last profile points. A profile that does not rise
    // takes the bottom colour throughout.
    auto colorAt = [&](float y) {
        const float t = yMax > yMin ? (y - yMin) / (yMax - yMin) : 0.0f;
        return glm::mix(o.bottomColor, o.topColor, t);
    };

    // Outward normal of each band in the (radius, y) plane, then averaged at the shared points.
    std::vector<Vec2> bandNormal(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vec2 t = profile[i + 1] - profile[i];
        // The band's direction turned a quarter clockwise: straight up (0,1) gives (1,0), away
        // from the axis. Two equal points have no direction and fall back to that same normal.
        const Vec2 nrm(t.y, -t.x);
        bandNormal[i] = glm::length(nrm) > 0.0f ? glm::normalize(nrm) : Vec2(1.0f, 0.0f);
    }
    std::vector<Vec2> pointNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 sum(0.0f);
        if (i > 0) sum += bandNormal[i - 1];
        if (i + 1 < n) sum += bandNormal[i];
        pointNormal[i] = glm::normalize(sum) * side;
    }

    const int seg = o.segments;
    auto ringPoint = [&](int s, const Vec2 p) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(seg);
        return Vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
    };
    if (o.faceted) {
        for (int s = 0; s < seg; ++s) {
            // The facet's normal is taken half a step round, at the middle of the facet, so it is
            // perpendicular to the flat face.
            const float mid =
                2.0f * std::numbers::pi_v<float> * (static_cast<float>(s) + 0.5f) / static_cast<float>(seg);
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const Vec2 bn = bandNormal[i] * side;
                const Vec3 outward(bn.x * std::cos(mid), bn.y, bn.x * std::sin(mid));
                std::vector<Vec3> corners{ringPoint(s, profile[i]), ringPoint(s + 1, profile[i])};
                corners.push_back(ringPoint(s + 1, profile[i + 1]));
                corners.push_back(ringPoint(s, profile[i + 1]));
                // A band touching the axis is a triangle.
                if (profile[i + 1].x <= 0.0f) corners.pop_back();
                if (profile[i].x <= 0.0f) corners.erase(corners.begin());
                AddFace(corners, outward, glm::mix(colorAt(profile[i].y), colorAt(profile[i + 1].y), 0.5f));
            }
        }
    }
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    // Runs one column past the last segment: the seam needs the same positions twice, with u = 0
    // and u = 1. 24 segments make 25 columns.
    for (int s = 0; s <= seg && !o.faceted; ++s) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(seg);
        const float c = std::cos(angle);
        const float sn = std::sin(angle);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p = profile[i];
            const Vec2 pn = pointNormal[i];
            const float v = yMax > yMin ? (p.y - yMin) / (yMax - yMin) : 0.0f;
            AddVertex({Vec3(p.x * c, p.y, p.x * sn), glm::normalize(Vec3(pn.x * c, pn.y, pn.x * sn)),
                       Vec2(static_cast<float>(s) / static_cast<float>(seg), v), colorAt(p.y)});
        }
    }
    // Vertices lie column by column, n to a column, after whatever the builder already held.
    const auto at = [&](int s, std::size_t i) { return base + static_cast<std::uint32_t>(s * n + i); };
    for (int s = 0; s < seg && !o.faceted; ++s) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::uint32_t a = at(s, i), b = at(s + 1, i), c = at(s + 1, i + 1), d = at(s, i + 1);
            // These normals already carry the inside flip, so the winding below follows it too.
            const Vec3 expected = (vertices_[a].normal + vertices_[c].normal);
            const Vec3 face = glm::cross(vertices_[c].position - vertices_[a].position,
                                         vertices_[d].position - vertices_[b].position);
            // Degenerate bands at the axis are skipped; otherwise wind each quad toward its normal.
            if (glm::length(face) < 1e-9f) continue;
            // Both triangles are summed so that an empty one cannot decide the winding.
            const bool flip = glm::dot(glm::cross(vertices_[b].position - vertices_[a].position,
                                                  vertices_[c].position - vertices_[a].position) +
                                           glm::cross(vertices_[c].position - vertices_[a].position,
                                                      vertices_[d].position - vertices_[a].position),
                                       expected) < 0.0f;
            if (flip) {
                AddTriangle(a, c, b);
                AddTriangle(a, d, c);
            } else {
                AddTriangle(a, b, c);
                AddTriangle(a, c, d);
            }
        }
    }

    // The cap has its own vertices, so the rim is a hard edge. Its uvs map the ring onto a circle
    // of radius 0.5 around (0.5, 0.5), and side turns the cap to face inward for an inside
    // surface.
    auto cap = [&](const Vec2 p, float normalY) {
        if (p.x <= 0.0f) return;
        std::vector<Vec3> ring;
        std::vector<Vec2> uvs;
        for (int s = 0; s < seg; ++s) {
            ring.push_back(ringPoint(s, p));
            uvs.emplace_back(0.5f + 0.5f * ring.back().x / p.x, 0.5f + 0.5f * ring.back().z / p.x);
        }
        AddFace(ring, Vec3(0.0f, normalY * side, 0.0f), colorAt(p.y), uvs);
    };
    if (o.capBottom) cap(profile.front(), -1.0f);
    if (o.capTop) cap(profile.back(), 1.0f);
}

void MeshBuilder::BeginSubmesh() {
    // Call this before adding the submesh's triangles. Two calls in a row leave an empty submesh
    // that still takes up a material index.
    submeshStarts_.push_back(static_cast<std::uint32_t>(indices_.size()));
}

std::unique_ptr<Mesh> MeshBuilder::Build(std::string name) {
    std::vector<Submesh> submeshes;
    if (!submeshStarts_.empty()) {
        // Triangles added before the first call get a range of their own: a single start at 6 with
        // 18 indices gives {0, 6} and {6, 12}. With no starts the list stays empty and Mesh makes
        // one submesh.
        if (submeshStarts_.front() != 0) submeshStarts_.insert(submeshStarts_.begin(), 0);
        for (std::size_t i = 0; i < submeshStarts_.size(); ++i) {
            const std::uint32_t end = i + 1 < submeshStarts_.size()
                                          ? submeshStarts_[i + 1]
                                          : static_cast<std::uint32_t>(indices_.size());
            submeshes.push_back({submeshStarts_[i], end - submeshStarts_[i]});
        }
    }
    auto mesh = std::make_unique<Mesh>(std::move(name), std::move(vertices_), std::move(indices_),
                                       std::move(submeshes));
    // A moved-from vector has no guaranteed content, so the arrays are cleared explicitly before
    // reuse.
    vertices_.clear();
    indices_.clear();
    submeshStarts_.clear();
    return mesh;
}

}  // namespace host
