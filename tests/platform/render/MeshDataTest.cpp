#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshData.hpp"

namespace RenderTests {
namespace {

using namespace Platform;

struct ShapeCase {
    const char* name;
    MeshKey key;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectDrawable(const MeshData& mesh) {
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    constexpr float kSlack = 1e-4f;
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(v.position[axis], mesh.boundsMin[axis] - kSlack);
            EXPECT_LE(v.position[axis], mesh.boundsMax[axis] + kSlack);
            EXPECT_LE(std::abs(v.position[axis]), 0.5f + kSlack);
        }
    }
}

// The corner of the vertices' box: the highest (`high`) or lowest.
Vector3 BoundsOfVertices(const MeshData& mesh, bool high) {
    Vector3 out = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices)
        out = high ? glm::max(out, v.position) : glm::min(out, v.position);
    return out;
}

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Every generated mesh is drawable as authored, at either detail: whole
// triangles over its own vertices, unit normals, and nothing outside the
// unit box a size scales.
TEST_P(MeshShapeTest, IsWholeTrianglesInsideItsBoundsWithUnitNormals) {
    for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
        SCOPED_TRACE(detail == MeshDetail::Fine ? "fine" : "coarse");
        ExpectDrawable(GenerateMesh(GetParam().key, detail));
    }
}

// The coarse cut stands in for the fine one: the same bounds, so shadows and
// culling agree, the same surface (every vertex of a sphere on the sphere),
// and a third fewer triangles at least where there are curves to cut.
TEST_P(MeshShapeTest, TheCoarseCutKeepsTheShapeWithFewerTriangles) {
    const MeshData fine = GenerateMesh(GetParam().key, MeshDetail::Fine);
    const MeshData coarse = GenerateMesh(GetParam().key, MeshDetail::Coarse);
    EXPECT_EQ(coarse.boundsMin, fine.boundsMin);
    EXPECT_EQ(coarse.boundsMax, fine.boundsMax);
    const Vector3 lo = BoundsOfVertices(fine, false), hi = BoundsOfVertices(fine, true);
    EXPECT_LT(glm::length(BoundsOfVertices(coarse, false) - lo), 1e-4f);
    EXPECT_LT(glm::length(BoundsOfVertices(coarse, true) - hi), 1e-4f);
    switch (GetParam().key.shape) {
        case MeshShape::RoundedBox:
        case MeshShape::Capsule:
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
            EXPECT_LE(coarse.indices.size() * 3, fine.indices.size() * 2);
            break;
        default:
            EXPECT_EQ(coarse.indices.size(), fine.indices.size());
    }
    if (GetParam().key.shape == MeshShape::Sphere) {
        for (const MeshVertex& v : coarse.vertices)
            EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest,
                         ::testing::Values(ShapeCase{"Box", {MeshShape::Box}},
                                           ShapeCase{"RoundedBox", {MeshShape::RoundedBox, 0.2f}},
                                           ShapeCase{"Capsule", {MeshShape::Capsule, 0.5f}},
                                           ShapeCase{"Sphere", {MeshShape::Sphere}},
                                           ShapeCase{"Cylinder", {MeshShape::Cylinder}},
                                           ShapeCase{"Plane", {MeshShape::Plane}},
                                           ShapeCase{"Ladder", {MeshShape::Ladder, 7}},
                                           ShapeCase{"Arrow", {MeshShape::Arrow, 3}},
                                           ShapeCase{"Ring", {MeshShape::Ring, 0.6f, 1}},
                                           ShapeCase{"HalfRing", {MeshShape::Ring, 0.6f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshDataTest, AHalfFilledRingCoversHalfTheTurnFromTwelveOClockClockwise) {
    const MeshData half = GenerateMesh({MeshShape::Ring, 0.5f, 0.5f});
    float minX = 1, maxX = -1;
    for (const MeshVertex& v : half.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Clockwise from the top, the first half lies right of the centre line.
    EXPECT_NEAR(minX, 0, 1e-4f);
    EXPECT_NEAR(maxX, 0.5f, 1e-3f);
}

TEST(MeshDataTest, ALadderHasTheRungsAskedForBetweenTwoRails) {
    // Each box is 24 vertices: two rails and the rungs.
    EXPECT_EQ(GenerateMesh({MeshShape::Ladder, 5}).vertices.size(), (2 + 5) * 24u);
    EXPECT_EQ(GenerateMesh({MeshShape::Ladder, 9}).vertices.size(), (2 + 9) * 24u);
}

TEST(MeshDataTest, ATubeFollowsItsPointsAndNeedsTwo) {
    EXPECT_TRUE(GenerateTube({}, 0.1f).indices.empty());
    EXPECT_TRUE(GenerateTube({{0, 0, 0}}, 0.1f).indices.empty());
    // A sagging rope: the tube's bounds hold every point, and no vertex is
    // further from the curve than its radius.
    const std::vector<Vector3> points{{0, 2, 0}, {1, 1.5f, 0}, {2, 1.4f, 0}, {3, 2, 0}};
    const MeshData tube = GenerateTube(points, 0.1f, 6);
    EXPECT_EQ(tube.vertices.size(), points.size() * 6);
    EXPECT_EQ(tube.indices.size(), (points.size() - 1) * 6 * 6);
    for (std::size_t i = 0; i < tube.vertices.size(); ++i)
        EXPECT_NEAR(glm::length(tube.vertices[i].position - points[i / 6]), 0.1f, 1e-4f);
    EXPECT_LE(tube.boundsMin.y, 1.3f + 1e-4f);
    EXPECT_GE(tube.boundsMax.x, 3.1f - 1e-4f);
}

TEST(MeshCacheTest, TheSameShapeIsMadeOnceAndKeepsItsId) {
    MeshCache cache;
    const auto box = cache.Id({MeshShape::Box});
    const auto ring = cache.Id({MeshShape::Ring, 0.5f, 0.25f});
    EXPECT_NE(box, ring);
    EXPECT_EQ(cache.Id({MeshShape::Box}), box);
    EXPECT_EQ(cache.Id({MeshShape::Ring, 0.5f, 0.25f}), ring);
    EXPECT_NE(cache.Id({MeshShape::Ring, 0.5f, 0.5f}), ring);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Key(ring).b, 0.25f);
}

TEST(MeshDataTest, ShapeNamesAreTheAuthoredOnes) {
    MeshShape shape = MeshShape::Box;
    EXPECT_TRUE(ParseMeshShape("roundedBox", shape));
    EXPECT_EQ(shape, MeshShape::RoundedBox);
    EXPECT_FALSE(ParseMeshShape("RoundedBox", shape));
    EXPECT_FALSE(ParseMeshShape("cube", shape));
}

}  // namespace
}  // namespace RenderTests
