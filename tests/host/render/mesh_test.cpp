/*
 * Checks the geometry of the built-in meshes without drawing anything. One parameterised test runs
 * over the names that Meshes::Names() gives and applies the rules common to them, such as winding,
 * unit normals and a size limit. The remaining tests pin down what single shapes promise, such as
 * exact extents, the pit's shading and the ball pieces fitting together, and the errors Mesh
 * raises for bad index data.
 */
#include "host/render/meshes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::Mesh;
using host::Vec3;

class BuiltInMeshTest : public ::testing::TestWithParam<std::string> {};

// Every triangle faces the way its vertex normals point (the culling rule of the GL backend), normals
// are unit length and the shape fills its documented box.
TEST_P(BuiltInMeshTest, IsClosedUnderItsNormalsAndBounded) {
    const Mesh* mesh = host::Meshes::Get(GetParam());
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->TriangleCount(), 0);
    const auto v = mesh->Vertices();
    const auto idx = mesh->Indices();
    for (const host::Vertex& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    int facing = 0, degenerate = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const host::Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        // The cross product points to the side the winding faces. Corners (0,0,0), (0,1,0),
        // (1,0,0) give (0,0,-1), which is the normal the quad carries.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The length is twice the triangle's area. A triangle with no area faces nowhere, so it is
        // counted apart from the wrongly wound ones.
        if (glm::length(face) < 1e-7f) {
            ++degenerate;
            continue;
        }
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f) ++facing;
    }
    EXPECT_EQ(facing + degenerate, mesh->TriangleCount()) << "triangles wound against their normals";
    // Integer division: a mesh of 12 triangles may have up to 3 without area, one of 2 triangles
    // none.
    EXPECT_LT(degenerate, mesh->TriangleCount() / 4 + 1);

    const host::Bounds& bounds = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        // One loose box for the whole set: the road and the pit reach down to -1, the ring out to
        // 0.6. DocumentedExtents holds the exact sizes.
        EXPECT_GE(bounds.min[axis], -1.0f - 1e-5f);
        EXPECT_LE(bounds.max[axis], 0.6f + 1e-5f);
    }
}

// The mesh name doubles as the test's suffix, so it has to be made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, BuiltInMeshTest, ::testing::ValuesIn(host::Meshes::Names()),
                         [](const auto& info) { return info.param; });

struct ExpectedBounds {
    const char* name;
    Vec3 min;
    Vec3 max;
};

TEST(MeshShapeTest, DocumentedExtents) {
    const ExpectedBounds table[] = {
        {"cube", Vec3(-0.5f), Vec3(0.5f)},
        {"cylinder", Vec3(-0.5f), Vec3(0.5f)},
        {"sphere", Vec3(-0.5f), Vec3(0.5f)},
        {"prism", Vec3(-0.5f), Vec3(0.5f)},
        {"small_crystal", Vec3(-0.5f), Vec3(0.5f)},
        {"road", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 0.0f, 0.5f)},
        {"quad", Vec3(-0.5f, -0.5f, 0.0f), Vec3(0.5f, 0.5f, 0.0f)},
        {"ring", Vec3(-0.6f, 0.0f, -0.6f), Vec3(0.6f, 0.02f, 0.6f)},
        {"pit", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 0.0f, 0.5f)},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        const host::Bounds& b = host::Meshes::Get(e.name)->GetBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], e.min[axis], 1e-4f);
            EXPECT_NEAR(b.max[axis], e.max[axis], 1e-4f);
        }
    }
}

TEST(MeshShapeTest, QuadFacesACameraLookingAlongZ) {
    const Mesh& quad = host::Meshes::Quad();
    // The normal points back along -z, toward a camera that looks along +z.
    for (const host::Vertex& v : quad.Vertices()) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(MeshShapeTest, BallPiecesTogetherCoverTheSphere) {
    // The box starts inside out, so the first piece sets both ends.
    Vec3 min(1e9f), max(-1e9f);
    for (int i = 0; i < host::Meshes::BallPieceCount; ++i) {
        const Mesh* piece = host::Meshes::Get(host::Meshes::BallPieceName(i));
        ASSERT_NE(piece, nullptr);
        // Each chunk sits in its own octant.
        const Vec3 c = piece->GetBounds().Center();
        // A piece reaching evenly across a middle plane, say from -0.5 to 0.5, would have its
        // centre at 0 and fail here.
        EXPECT_GT(std::abs(c.x), 0.1f);
        EXPECT_GT(std::abs(c.y), 0.1f);
        EXPECT_GT(std::abs(c.z), 0.1f);
        min = glm::min(min, piece->GetBounds().min);
        max = glm::max(max, piece->GetBounds().max);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(min[axis], -0.5f, 1e-4f);
        EXPECT_NEAR(max[axis], 0.5f, 1e-4f);
    }
    // One past the last piece must give null, as there is no such mesh.
    EXPECT_EQ(host::Meshes::Get(host::Meshes::BallPieceName(host::Meshes::BallPieceCount)), nullptr);
}

TEST(MeshShapeTest, PitIsDarkAtTheBottomAndLighterAtTheTop) {
    const Mesh& pit = *host::Meshes::Get("pit");
    // Each starts at the far end of its range, so if no vertex is found at that height the checks
    // below fail.
    float bottom = 1.0f, top = 0.0f;
    for (const host::Vertex& v : pit.Vertices()) {
        if (v.position.y < -0.99f) bottom = std::min(bottom, v.color.r);
        if (v.position.y > -0.01f) top = std::max(top, v.color.r);
        // The second vector points from the axis out to the vertex. A wall normal pointing inward
        // gives a negative product, one pointing straight up gives 0.
        EXPECT_LE(glm::dot(v.normal, Vec3(v.position.x, 0, v.position.z)), 1e-4f)
            << "pit walls face the axis";
    }
    EXPECT_LT(bottom, 0.05f);
    EXPECT_GT(top, bottom + 0.1f);
}

TEST(MeshTest, RejectsIndicesPastTheVertices) {
    // Each line breaks one rule: an index of 1 with a single vertex, a range reaching 6 in a list
    // of 3 indices, and an index count that is no multiple of 3.
    EXPECT_THROW(Mesh("bad", {host::Vertex{}}, {0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh("bad", {host::Vertex{}}, {0, 0, 0}, {{0, 6}}), std::invalid_argument);
    EXPECT_THROW(Mesh("bad", {host::Vertex{}}, {0, 0}), std::invalid_argument);
}

}  // namespace
