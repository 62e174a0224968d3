// The draw list as triangles: quads as two triangles with their corners'
// texture coordinates, sweeps as fans that cover exactly the swept share of
// the rectangle, and draws split where the texture or clip changes.
#include <gtest/gtest.h>

#include "platform/ui/UiMesh.hpp"

namespace UiTests {
namespace {

using namespace Platform;

float TriangleArea(const UiMesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const UiVertex& a = mesh.vertices[mesh.indices[i]];
        const UiVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const UiVertex& c = mesh.vertices[mesh.indices[i + 2]];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

UiQuad Quad(int texture, int clip = -1) {
    UiQuad q;
    q.rect = {10, 20, 100, 50};
    q.uv = {0.1f, 0.2f, 0.3f, 0.4f};
    q.texture = texture;
    q.clip = clip;
    return q;
}

TEST(UiMeshTest, QuadsBecomeTwoTrianglesWithTheirCornersTexels) {
    UiDrawList list;
    list.quads = {Quad(1), Quad(1), Quad(2), Quad(2, 0), Quad(1)};
    UiMesh mesh;
    BuildUiMesh(list, mesh);
    ASSERT_EQ(mesh.vertices.size(), 20u);
    EXPECT_NEAR(TriangleArea(mesh), 5 * 100 * 50, 1e-2);
    // Bottom-left samples (u0, v1); top-right (u1, v0).
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.1f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.4f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.3f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].v, 0.2f);
    ASSERT_EQ(mesh.draws.size(), 4u);
    EXPECT_EQ(mesh.draws[0].indexCount, 12u);
    EXPECT_EQ(mesh.draws[2].clip, 0);
    EXPECT_EQ(mesh.draws[3].firstIndex, 24u);
}

TEST(UiMeshTest, SweepsCoverTheirShareOfTheRectangle) {
    struct Case {
        float start, sweep, share;
    };
    // Turns that start on an axis through the centre cut whole quarters and
    // halves; a sweep that ends between the axes is checked on its own below.
    const Case cases[] = {
        {90, -360, 1},  {90, 360, 1},      {0, 180, 0.5f}, {90, -180, 0.5f},
        {0, 90, 0.25f}, {270, -90, 0.25f}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        UiQuad q = Quad(1);
        q.radial = {true, {60, 45}, c.start, c.sweep};
        list.quads = {q};
        UiMesh mesh;
        BuildUiMesh(list, mesh);
        EXPECT_NEAR(TriangleArea(mesh), 5000 * c.share, 1e-1) << c.start << " " << c.sweep;
    }
    // 45 degrees from +x in a 100 x 50 box: the ray leaves by the top edge,
    // cutting a triangle of 25 x 25 / 2 off the right half's upper quarter.
    UiDrawList list;
    UiQuad q = Quad(1);
    q.radial = {true, {60, 45}, 0, 45};
    list.quads = {q};
    UiMesh mesh;
    BuildUiMesh(list, mesh);
    EXPECT_NEAR(TriangleArea(mesh), 50 * 25 - 25 * 25 * 0.5f, 1e-1);
    // Texture coordinates follow positions: the centre samples the middle.
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.2f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.3f);
}

}  // namespace
}  // namespace UiTests
