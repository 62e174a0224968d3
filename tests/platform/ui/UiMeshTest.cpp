// The draw list as triangles: quads as two triangles with their corners'
// texture coordinates, sweeps as fans that cover exactly the swept share of
// the rectangle, and draws split where the texture, clip or opacity
// changes; what a later opaque quad hides left out, and the whole-screen
// dimmers at the bottom named. None of it may change the picture, which the
// CPU rasteriser of the tests' screens checks pixel for pixel.
#include <gtest/gtest.h>

#include <random>

#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiMesh.hpp"
#include "support/UiRaster.hpp"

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

UiQuad Plain(ScreenRect rect, Color color, int clip = -1) {
    UiQuad q;
    q.rect = rect;
    q.color = color;
    q.clip = clip;
    return q;
}

// The quads whose triangles made it into the mesh, by their rectangles.
std::size_t QuadsDrawn(const UiMesh& mesh) {
    return mesh.indices.size() / 6;
}

TEST(UiMeshTest, AQuadALaterOpaqueOneCoversWholeIsLeftOut) {
    const Color opaque{0.2f, 0.4f, 0.6f, 1};
    const ScreenRect inside{20, 30, 50, 40}, cover{10, 20, 100, 80};
    struct Case {
        const char* name;
        UiQuad below, above;
        bool aboveFirst;
        bool hidden;
    };
    UiQuad textured = Plain(cover, opaque);
    textured.texture = 1;
    UiQuad sweep = Plain(cover, opaque);
    sweep.radial = {true, {60, 60}, 90, -350};
    const Case cases[] = {
        {"Inside", Plain(inside, {1, 0, 0, 0.5f}), Plain(cover, opaque), false, true},
        {"SameRectangle", Plain(cover, {1, 0, 0, 1}), Plain(cover, opaque), false, true},
        {"TexturedBelow", Quad(1), Plain(cover, opaque), false, true},
        {"SticksOutByAPixel", Plain({9, 30, 50, 40}, {1, 0, 0, 1}), Plain(cover, opaque), false,
         false},
        {"CoverSeeThrough", Plain(inside, {1, 0, 0, 1}), Plain(cover, {0, 0, 0, 0.99f}), false,
         false},
        {"CoverTextured", Plain(inside, {1, 0, 0, 1}), textured, false, false},
        {"CoverASweep", Plain(inside, {1, 0, 0, 1}), sweep, false, false},
        {"CoverDrawnFirst", Plain(inside, {1, 0, 0, 1}), Plain(cover, opaque), true, false},
        {"CoverInAnotherClip", Plain(inside, {1, 0, 0, 1}, 0), Plain(cover, opaque, 1), false,
         false},
        {"CoverInTheSameClip", Plain(inside, {1, 0, 0, 1}, 1), Plain(cover, opaque, 1), false,
         true},
        {"CoverUnclipped", Plain(inside, {1, 0, 0, 1}, 1), Plain(cover, opaque), false, true},
        {"ClippedCoverOverUnclipped", Plain(inside, {1, 0, 0, 1}), Plain(cover, opaque, 1), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.clips = {{0, 0, 200, 200}, {15, 25, 60, 60}};
        list.quads = c.aboveFirst ? std::vector<UiQuad>{c.above, c.below}
                                  : std::vector<UiQuad>{c.below, c.above};
        UiMesh all, some;
        BuildUiMesh(list, all, {.leaveOutHidden = false});
        BuildUiMesh(list, some);
        // The quad below is two triangles.
        EXPECT_EQ(some.indices.size(), all.indices.size() - (c.hidden ? 6 : 0));
    }
}

TEST(UiMeshTest, WholeScreenPlainQuadsAtTheBottomAreTheBackdrop) {
    const Vector2 screen{200, 100};
    const ScreenRect whole{0, 0, 200, 100};
    const UiQuad dimmer = Plain(whole, {0.1f, 0.2f, 0.2f, 0.9f});
    const UiQuad panel = Plain({50, 20, 100, 60}, {1, 1, 1, 0.5f});
    UiQuad texturedDimmer = dimmer;
    texturedDimmer.texture = 1;
    struct Case {
        const char* name;
        std::vector<UiQuad> quads;
        Vector2 screen;
        std::size_t backdrop;
    };
    const Case cases[] = {
        {"ADimmerUnderAPanel", {dimmer, panel}, screen, 1},
        {"TwoDimmers", {dimmer, Plain(whole, {0, 0, 0, 0.3f}), panel}, screen, 2},
        {"LargerThanTheScreen", {Plain({-5, -5, 210, 110}, dimmer.color), panel}, screen, 1},
        {"NotAtTheBottom", {panel, dimmer}, screen, 0},
        {"ShortOfAnEdge", {Plain({0, 0, 200, 99}, dimmer.color), panel}, screen, 0},
        {"Textured", {texturedDimmer, panel}, screen, 0},
        {"Clipped", {Plain(whole, dimmer.color, 0), panel}, screen, 0},
        {"NoScreenGiven", {dimmer, panel}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.clips = {whole};
        list.quads = c.quads;
        UiMesh mesh;
        BuildUiMesh(list, mesh, {.screen = c.screen});
        ASSERT_EQ(mesh.backdrop.size(), c.backdrop);
        // Each backdrop quad is a draw of its own, so a renderer can skip it.
        for (std::size_t i = 0; i < c.backdrop; ++i) {
            EXPECT_EQ(mesh.draws[i].indexCount, 6u);
            EXPECT_EQ(mesh.backdrop[i], c.quads[i].color);
        }
        EXPECT_EQ(QuadsDrawn(mesh), c.quads.size());
    }
}

TEST(UiMeshTest, DrawsSayWhetherTheyNeedBlending) {
    UiDrawList list;
    list.quads = {Plain({0, 0, 10, 10}, {1, 0, 0, 1}), Plain({0, 20, 10, 10}, {0, 1, 0, 1}),
                  Plain({0, 40, 10, 10}, {0, 0, 1, 0.5f}), Quad(1),
                  Plain({0, 60, 10, 10}, {1, 1, 0, 1})};
    UiMesh mesh;
    BuildUiMesh(list, mesh);
    ASSERT_EQ(mesh.draws.size(), 4u);
    EXPECT_TRUE(mesh.draws[0].opaque);
    EXPECT_EQ(mesh.draws[0].indexCount, 12u);
    EXPECT_FALSE(mesh.draws[1].opaque);  // see-through
    EXPECT_FALSE(mesh.draws[2].opaque);  // textured: its coverage blends
    EXPECT_TRUE(mesh.draws[3].opaque);
}

// Random stacks of plain, see-through, textured, clipped and swept quads:
// the picture drawn from the mesh with hidden quads left out is the picture
// of every quad drawn, pixel for pixel.
TEST(UiMeshTest, LeavingOutHiddenQuadsNeverChangesThePicture) {
    UiAtlas atlas;
    std::vector<std::uint8_t> blob(16 * 16);
    for (int i = 0; i < 256; ++i) blob[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const UiAtlasRegion region = atlas.Add(16, 16, blob.data());
    std::mt19937 random(7);
    const auto pick = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const auto chance = [&](float p) { return pick(0, 1) < p; };
    std::size_t leftOut = 0;
    for (int stack = 0; stack < 40; ++stack) {
        UiDrawList list;
        list.clips = {{10, 10, 60, 50}, {40.5f, 5, 50, 70.5f}};
        for (int i = 0; i < 30; ++i) {
            UiQuad q;
            // Whole pixels and halves, so edges meet and lie on pixel centres.
            q.rect = {std::round(pick(-10, 90) * 2) / 2, std::round(pick(-10, 70) * 2) / 2,
                      std::round(pick(1, 60) * 2) / 2, std::round(pick(1, 50) * 2) / 2};
            q.color = {pick(0, 1), pick(0, 1), pick(0, 1), chance(0.6f) ? 1 : pick(0.1f, 1)};
            if (chance(0.25f)) {
                q.texture = region.texture;
                q.uv = region.uv;
            }
            if (chance(0.3f)) q.clip = chance(0.5f) ? 0 : 1;
            if (chance(0.1f))
                q.radial = {true,
                            {q.rect.x + q.rect.width / 2, q.rect.y + q.rect.height / 2},
                            pick(0, 360),
                            pick(-300, 300)};
            // A big opaque cover now and then, over what came before.
            if (chance(0.1f)) {
                q.rect = {pick(-5, 20), pick(-5, 20), pick(40, 100), pick(40, 80)};
                q.texture = 0;
                q.color.a = 1;
            }
            list.quads.push_back(q);
        }
        UiMesh all, some;
        BuildUiMesh(list, all, {.leaveOutHidden = false});
        BuildUiMesh(list, some);
        leftOut += QuadsDrawn(all) - QuadsDrawn(some);
        const Color behind{0.3f, 0.5f, 0.2f, 1};
        const Picture expected =
            Testing::RasteriseUi(list, atlas, 100, 80, behind, {.leaveOutHidden = false});
        const Picture drawn = Testing::RasteriseUi(list, atlas, 100, 80, behind);
        ASSERT_EQ(drawn.pixels, expected.pixels) << "stack " << stack;
    }
    EXPECT_GT(leftOut, 20u) << "the stacks hide too little to show anything";
}

}  // namespace
}  // namespace UiTests
