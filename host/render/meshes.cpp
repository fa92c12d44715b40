/*
 * Builds the built-in meshes in code and looks them up by name. The first lookup constructs the
 * library, which runs every shape function once, owns the results and maps names and aliases to
 * them. Shapes are made with MeshBuilder around the origin at about unit size, the ground pieces
 * with their top at or just above y = 0. Returned meshes are shared and stay valid until the
 * program shuts down.
 */
#include "host/render/meshes.h"

#include <cassert>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>

#include "host/render/mesh_builder.h"

namespace host {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::unique_ptr<Mesh> Box(std::string name, Vec3 min, Vec3 max) {
    MeshBuilder b;
    // Corners 0 to 3 go round the low z side and 4 to 7 repeat them at high z, so p[i + 4] lies
    // straight behind p[i].
    const Vec3 p[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                       {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                       {max.x, max.y, max.z}, {min.x, max.y, max.z}};
    // AddQuad fixes the winding from the outward direction, so the corner order here decides just
    // how the uvs lie. The first corner gets (0,0). Six separate quads make 24 vertices, which
    // keeps the edges hard.
    b.AddQuad(p[0], p[1], p[2], p[3], {0, 0, -1});  // front (toward a camera behind, looking +z)
    b.AddQuad(p[5], p[4], p[7], p[6], {0, 0, 1});
    b.AddQuad(p[4], p[0], p[3], p[7], {-1, 0, 0});
    b.AddQuad(p[1], p[5], p[6], p[2], {1, 0, 0});
    b.AddQuad(p[3], p[2], p[6], p[7], {0, 1, 0});
    b.AddQuad(p[4], p[5], p[1], p[0], {0, -1, 0});
    return b.Build(std::move(name));
}

std::unique_ptr<Mesh> Cylinder() {
    MeshBuilder b;
    // Two points make one straight band of radius 0.5 and height 1; the caps come from the default
    // options.
    const Vec2 profile[] = {{0.5f, -0.5f}, {0.5f, 0.5f}};
    b.AddLathe(profile, {.segments = 24});
    return b.Build("cylinder");
}

std::unique_ptr<Mesh> Crystal() {
    MeshBuilder b;
    // Both ends have radius zero, so no caps appear. Six segments give triangles at the tips and
    // quads in the middle, 24 triangles in all.
    const Vec2 profile[] = {{0.0f, -0.5f}, {0.32f, -0.2f}, {0.32f, 0.22f}, {0.0f, 0.5f}};
    b.AddLathe(profile, {.segments = 6, .faceted = true});
    return b.Build("crystal");
}

std::unique_ptr<Mesh> SmallCrystal() {
    MeshBuilder b;
    // Four segments and two bands that both end on the axis leave eight triangles, an octahedron.
    const Vec2 profile[] = {{0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
    b.AddLathe(profile, {.segments = 4, .faceted = true});
    return b.Build("small_crystal");
}

std::unique_ptr<Mesh> Prism() {
    MeshBuilder b;
    const Vec3 l0(-0.5f, -0.5f, -0.5f), r0(0.5f, -0.5f, -0.5f), t0(0.0f, 0.5f, -0.5f);
    const Vec3 l1(-0.5f, -0.5f, 0.5f), r1(0.5f, -0.5f, 0.5f), t1(0.0f, 0.5f, 0.5f);
    const Vec3 front[] = {l0, r0, t0};
    const Vec3 back[] = {l1, r1, t1};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {0.5f, 1}};
    b.AddFace(front, {0, 0, -1}, Color(1.0f), uvs);
    b.AddFace(back, {0, 0, 1}, Color(1.0f), uvs);
    b.AddQuad(l0, r0, r1, l1, {0, -1, 0});
    // The exact normal of the slope: the side runs along (-0.5, 1), whose dot product with (1,
    // 0.5) is zero. AddFace scales it to unit length.
    b.AddQuad(r0, t0, t1, r1, {1.0f, 0.5f, 0.0f});
    b.AddQuad(l0, t0, t1, l1, {-1.0f, 0.5f, 0.0f});
    return b.Build("prism");
}

std::unique_ptr<Mesh> Pin() {
    MeshBuilder b;
    // The foot has radius 0.15 and so gets a cap, while the head closes by itself at radius zero.
    // The points must go from bottom to top, since the lathe takes its outward normals from that
    // direction.
    const Vec2 profile[] = {{0.15f, -0.5f}, {0.21f, -0.42f}, {0.25f, -0.28f}, {0.245f, -0.12f},
                            {0.19f, 0.03f}, {0.12f, 0.15f},  {0.10f, 0.23f},  {0.125f, 0.32f},
                            {0.13f, 0.40f}, {0.105f, 0.46f}, {0.05f, 0.492f}, {0.0f, 0.5f}};
    b.AddLathe(profile, {.segments = 20});
    return b.Build("pin");
}

// (x, y, z) on the sphere of radius r for longitude `around` (0 at +x, toward +z) and latitude
// `polar` (0 at the bottom pole, π at the top).
Vec3 SpherePoint(float r, float around, float polar) {
    return Vec3(r * std::sin(polar) * std::cos(around), -r * std::cos(polar),
                r * std::sin(polar) * std::sin(around));
}

std::unique_ptr<Mesh> Sphere() {
    MeshBuilder b;
    constexpr int rings = 16;
    constexpr int segments = 24;
    // Both loops include their end value. The last column repeats the first with u = 1 so the
    // texture does not run backwards across the seam, which makes 25 × 17 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
        for (int r = 0; r <= rings; ++r) {
            const float u = static_cast<float>(s) / segments;
            const float v = static_cast<float>(r) / rings;
            const Vec3 p = SpherePoint(0.5f, u * 2.0f * kPi, v * kPi);
            b.AddVertex({p, glm::normalize(p), Vec2(u, v), Color(1.0f)});
        }
    }
    const auto at = [](int s, int r) { return static_cast<std::uint32_t>(s * (rings + 1) + r); };
    for (int s = 0; s < segments; ++s) {
        for (int r = 0; r < rings; ++r) {
            // The direction through the middle of the cell serves as outward for both of its
            // triangles.
            const Vec3 mid = SpherePoint(1.0f, (s + 0.5f) / segments * 2.0f * kPi, (r + 0.5f) / rings * kPi);
            // At a pole two corners of the cell meet, so one of its triangles has no area. The
            // first is left out in the bottom row and the second in the top row, leaving 24 × 30 =
            // 720 triangles.
            if (r > 0) b.AddTriangleFacing(at(s, r), at(s + 1, r), at(s + 1, r + 1), mid);
            if (r + 1 < rings) b.AddTriangleFacing(at(s, r), at(s + 1, r + 1), at(s, r + 1), mid);
        }
    }
    return b.Build("sphere");
}

// One octant of the sphere, closed by three quarter discs; the cut faces are a shade darker.
std::unique_ptr<Mesh> BallPiece(int index) {
    MeshBuilder b;
    constexpr int steps = 6;
    constexpr float radius = 0.5f;
    // Bits 0, 1 and 2 of the index choose the negative side of x, y and z. Index 5 is 101 in
    // binary and gives x < 0, y > 0, z < 0.
    const float sx = (index & 1) ? -1.0f : 1.0f;
    const float sy = (index & 2) ? -1.0f : 1.0f;
    const float sz = (index & 4) ? -1.0f : 1.0f;
    // Longitude range of the octant in the sphere's parametrisation (x = cos, z = sin).
    float a0 = 0.0f;
    // Each octant spans a quarter turn from a0. Both signs positive keep 0, and index 5, with x
    // and z negative, starts at π and ends at 1.5π.
    if (sx > 0 && sz < 0) a0 = 1.5f * kPi;
    if (sx < 0 && sz > 0) a0 = 0.5f * kPi;
    if (sx < 0 && sz < 0) a0 = kPi;
    const float p0 = sy > 0 ? 0.5f * kPi : 0.0f;  // upper half: polar π/2 … π

    const std::uint32_t base = static_cast<std::uint32_t>(b.VertexCount());
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const float around = a0 + 0.5f * kPi * static_cast<float>(i) / steps;
            const float polar = p0 + 0.5f * kPi * static_cast<float>(j) / steps;
            const Vec3 p = SpherePoint(radius, around, polar);
            b.AddVertex({p, glm::normalize(p), Vec2(around / (2.0f * kPi), polar / kPi), Color(1.0f)});
        }
    }
    const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (steps + 1) + j); };
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const Vec3 mid =
                SpherePoint(1.0f, a0 + 0.5f * kPi * (i + 0.5f) / steps, p0 + 0.5f * kPi * (j + 0.5f) / steps);
            b.AddTriangleFacing(at(i, j), at(i + 1, j), at(i + 1, j + 1), mid);
            b.AddTriangleFacing(at(i, j), at(i + 1, j + 1), at(i, j + 1), mid);
        }
    }

    const Color cut(0.8f, 0.8f, 0.8f, 1.0f);
    // The centre is the first corner, and AddFace fans out from the first corner, so the seven rim
    // points give six slices. The two axes set the quarter's plane and must be perpendicular.
    auto quarterDisc = [&](Vec3 axisA, Vec3 axisB, Vec3 outward) {
        std::vector<Vec3> corners{Vec3(0.0f)};
        for (int k = 0; k <= steps; ++k) {
            const float t = 0.5f * kPi * static_cast<float>(k) / steps;
            corners.push_back(radius * (std::cos(t) * axisA + std::sin(t) * axisB));
        }
        b.AddFace(corners, outward, cut);
    };
    // The axes carry the octant's signs and point into the piece, so the negated axis is the
    // outward side of each cut.
    const Vec3 X(sx, 0, 0), Y(0, sy, 0), Z(0, 0, sz);
    quarterDisc(Y, Z, -X);  // on the plane x = 0
    quarterDisc(X, Z, -Y);
    quarterDisc(X, Y, -Z);
    return b.Build(Meshes::BallPieceName(index));
}

std::unique_ptr<Mesh> Road() {
    MeshBuilder b;
    // The top is three strips across x so that the edges can carry a line of their own shade.
    const Color surface(1.0f), edge(0.7f, 0.7f, 0.74f, 1.0f), side(0.6f, 0.6f, 0.65f, 1.0f);
    // The outer strips are 0.04 wide. Their uvs are x + 0.5, so one texture runs across all three:
    // the inner border at x = -0.46 has u = 0.04.
    const float xs[] = {-0.5f, -0.46f, 0.46f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        const Vec3 corners[] = {
            {xs[i], 0, -0.5f}, {xs[i + 1], 0, -0.5f}, {xs[i + 1], 0, 0.5f}, {xs[i], 0, 0.5f}};
        const Vec2 uvs[] = {
            {xs[i] + 0.5f, 0}, {xs[i + 1] + 0.5f, 0}, {xs[i + 1] + 0.5f, 1}, {xs[i] + 0.5f, 1}};
        b.AddFace(corners, {0, 1, 0}, i == 1 ? surface : edge, uvs);
    }
    // The body hangs from y = 0 down to -1, so the object's own height is the height of the
    // driving surface. The top is not repeated among the quads below.
    const Vec3 lo(-0.5f, -1.0f, -0.5f), hi(0.5f, 0.0f, 0.5f);
    b.AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1},
              side);
    b.AddQuad({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1},
              side);
    b.AddQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0},
              side);
    b.AddQuad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0},
              side);
    b.AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, -1, 0},
              side);
    return b.Build("road");
}

std::unique_ptr<Mesh> FinishLine() {
    MeshBuilder b;
    constexpr int columns = 8;
    constexpr int rows = 2;
    // Slightly raised so that the line does not share a plane with the road's top at y = 0 when
    // both stand at the same height.
    constexpr float y = 0.01f;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const float x0 = -0.5f + static_cast<float>(c) / columns, x1 = x0 + 1.0f / columns;
            const float z0 = -0.5f + static_cast<float>(r) / rows, z1 = z0 + 1.0f / rows;
            // Neighbours differ in c + r by one, which makes a chequered pattern: tile (0,0) is
            // dark, (1,0) and (0,1) are white. A tile is 0.125 wide and 0.5 deep.
            const Color color = (c + r) % 2 == 0 ? Color(0.05f, 0.05f, 0.05f, 1.0f) : Color(1.0f);
            b.AddQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, color);
        }
    }
    return b.Build("finish_line");
}

std::unique_ptr<Mesh> Ring() {
    MeshBuilder b;
    constexpr int segments = 48;
    // The inner radius equals that of the pit, so at the same scale the ring frames its opening.
    constexpr float inner = 0.5f, outer = 0.6f, height = 0.02f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / segments;
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / segments;
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const Vec3 up(0, height, 0);
        const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        const Vec3 top[] = {d0 * inner + up, d1 * inner + up, d1 * outer + up, d0 * outer + up};
        // u runs once around the ring and v from the inner edge to the outer one.
        const Vec2 uvs[] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        b.AddFace(top, {0, 1, 0}, Color(1.0f), uvs);
        // The direction halfway between the segment's two ends is the flat normal of the outer
        // wall; negated, it faces the centre for the inner wall. The underside has no faces.
        const Vec3 mid = glm::normalize(d0 + d1);
        b.AddQuad(d0 * outer, d1 * outer, d1 * outer + up, d0 * outer + up, mid);
        b.AddQuad(d0 * inner, d1 * inner, d1 * inner + up, d0 * inner + up, -mid);
    }
    return b.Build("ring");
}

std::unique_ptr<Mesh> Pit() {
    MeshBuilder b;
    const Vec2 profile[] = {{0.5f, -1.0f}, {0.5f, 0.0f}};
    // With inside set, the wall faces the axis and the bottom cap faces up. The top stays open for
    // looking in, and the colour goes from near black at y = -1 to a lighter grey at the rim.
    b.AddLathe(profile, {.segments = 48,
                         .capBottom = true,
                         .capTop = false,
                         .inside = true,
                         .bottomColor = Color(0.02f, 0.02f, 0.03f, 1.0f),
                         .topColor = Color(0.22f, 0.22f, 0.26f, 1.0f)});
    return b.Build("pit");
}

// A unit square lying on the ground, facing up, for blob shadows.
std::unique_ptr<Mesh> ShadowDisc() {
    MeshBuilder b;
    const Vec3 corners[] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.AddFace(corners, {0, 1, 0}, Color(1.0f), uvs);
    return b.Build("shadow");
}

std::unique_ptr<Mesh> Quad() {
    MeshBuilder b;
    const Vec3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Faces -z like the front of the box, so a camera looking along +z sees it.
    b.AddFace(corners, {0, 0, -1}, Color(1.0f), uvs);
    return b.Build("quad");
}

struct Library {
    // Meshes sit behind pointers, so their addresses, which byName stores, hold when this vector
    // grows.
    std::vector<std::unique_ptr<Mesh>> owned;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, const Mesh*, std::less<>> byName;

    const Mesh* Add(std::unique_ptr<Mesh> mesh) {
        const Mesh* m = mesh.get();
        // emplace does not replace an existing entry, so the first mesh registered under a name
        // keeps it.
        byName.emplace(m->Name(), m);
        owned.push_back(std::move(mesh));
        return m;
    }
    // The second name leads to the same object, so both names share one mesh and one serial.
    void Alias(const std::string& name, const Mesh* mesh) { byName.emplace(name, mesh); }

    Library() {
        Alias("small_cube", Add(Box("cube", Vec3(-0.5f), Vec3(0.5f))));
        Add(Cylinder());
        Add(Crystal());
        Add(SmallCrystal());
        Alias("big_prism", Add(Prism()));
        Alias("small_pin", Add(Pin()));
        Add(Sphere());
        for (int i = 0; i < Meshes::BallPieceCount; ++i) Add(BallPiece(i));
        Add(Road());
        Add(FinishLine());
        Add(Ring());
        Add(Pit());
        Add(ShadowDisc());
        Add(Quad());
    }
};

Library& Lib() {
    // Constructed on the first call and kept until the program exits. That first call pays for
    // building all the meshes.
    static Library library;
    return library;
}

}  // namespace

const Mesh* Meshes::Get(std::string_view name) {
    const auto& byName = Lib().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const Mesh& Meshes::Quad() {
    const Mesh* quad = Get("quad");
    // Holds as long as the Library constructor adds Quad(); the assert disappears in builds with
    // NDEBUG.
    assert(quad && "the built-in quad mesh is always registered");
    return *quad;
}

std::string Meshes::BallPieceName(int index) {
    return "ball_piece_" + std::to_string(index);
}

std::vector<std::string> Meshes::Names() {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted, with aliases listed beside the meshes' own
    // names.
    for (const auto& [name, mesh] : Lib().byName) names.push_back(name);
    return names;
}

}  // namespace host
