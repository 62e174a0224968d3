// What the draw list says about images: fills cut into rectangles and
// texture coordinates, clock sweeps, nine-slice corners, the grey-scale
// material and canvas-group alpha; and the drawn pictures it samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/UiResources.hpp"
#include "platform/ui/UiSprites.hpp"
#include "support/UiRaster.hpp"

namespace UiTests {
namespace {

class UiDrawListTest : public UiTest {
protected:
    // Makes a canvas and an image anchored and pivoted at the bottom left, so its rectangle is x
    // 100 to 500 and y 200 to 240 in screen pixels, and the expected numbers can be read off
    // directly.
    Image* Bar(const char* sprite = "") {
        Image* image =
            Picture("Bar", PixelCanvas(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40}});
        image->SetSprite(sprite);
        return image;
    }
};

TEST_F(UiDrawListTest, LinearFillsCutTheRectangleAndItsTexture) {
    Image* bar = Bar("rounded");
    bar->type = ImageType::Filled;
    const UiSprite* sprite = ui->Resources().Sprites().Find("rounded");
    ASSERT_NE(sprite, nullptr);
    const UvRect full = sprite->region.uv;
    struct Case {
        FillMethod method;
        int origin;
        ScreenRect rect;
        UvRect uv;
    };
    // A quarter of the sprite's extent in the atlas: a fill of 0.25 must cut the texture by the
    // same share as the rectangle, or the picture would be squeezed.
    const float du = (full.u1 - full.u0) * 0.25f, dv = (full.v1 - full.v0) * 0.25f;
    // Origin 1 fills from the far side: the strip starts at 100 + 400 - 100 = 400 horizontally and
    // at 200 + 40 - 10 = 230 vertically.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {100, 200, 100, 40}, {full.u0, full.v0, full.u0 + du, full.v1}},
        {FillMethod::Horizontal, 1, {400, 200, 100, 40}, {full.u1 - du, full.v0, full.u1, full.v1}},
        // From the bottom: the sprite's bottom rows, which are the last atlas rows.
        {FillMethod::Vertical, 0, {100, 200, 400, 10}, {full.u0, full.v1 - dv, full.u1, full.v1}},
        {FillMethod::Vertical, 1, {100, 230, 400, 10}, {full.u0, full.v0, full.u1, full.v0 + dv}},
    };
    bar->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        const UiDrawList& list = ui->BuildDrawList();
        // Asserted and not just expected, since the next line indexes the list.
        ASSERT_EQ(list.quads.size(), 1u);
        const UiQuad& q = list.quads[0];
        ExpectRect(q.rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_NEAR(q.uv.u0, c.uv.u0, 1e-6);
        EXPECT_NEAR(q.uv.v0, c.uv.v0, 1e-6);
        EXPECT_NEAR(q.uv.u1, c.uv.u1, 1e-6);
        EXPECT_NEAR(q.uv.v1, c.uv.v1, 1e-6);
        EXPECT_FALSE(q.radial.active);
    }
    // An amount of 0 must give no quad at all, rather than one without width.
    bar->SetFillAmount(0);
    EXPECT_TRUE(ui->BuildDrawList().quads.empty());
}

TEST_F(UiDrawListTest, RadialFillsSweepFromTheirOrigin) {
    Image* ring = Bar("ring");
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;  // top
    ring->SetFillAmount(0.25f);
    // The quad is copied, so the lists built further down cannot change it.
    const UiQuad q = ui->BuildDrawList().quads.at(0);
    EXPECT_TRUE(q.radial.active);
    // The sweep turns about the middle of the rectangle: 100 + 400 / 2 and 200 + 40 / 2.
    EXPECT_EQ(q.radial.center, Vector2(300, 220));
    // Angles are counted from the right, so the top is 90. The sweep is a quarter of 360, and its
    // sign gives the direction.
    EXPECT_FLOAT_EQ(q.radial.startDegrees, 90);
    EXPECT_FLOAT_EQ(q.radial.sweepDegrees, -90);  // clockwise
    ring->fillClockwise = false;
    EXPECT_FLOAT_EQ(ui->BuildDrawList().quads.at(0).radial.sweepDegrees, 90);
    ring->SetFillAmount(1);
    // A full circle needs no cutting, so the image is drawn as an ordinary quad.
    EXPECT_FALSE(ui->BuildDrawList().quads.at(0).radial.active);
}

TEST_F(UiDrawListTest, SlicedImagesKeepTheirCornersAtAnySize) {
    Image* button = Bar("rounded");
    button->type = ImageType::Sliced;
    auto* rt = button->GetComponent<RectTransform>();
    rt->SetSizeDelta({400, 100});
    const UiDrawList& list = ui->BuildDrawList();
    // The slices run row by row from the bottom left: 0 is the bottom-left corner, 4 the middle
    // and 8 the top-right corner.
    ASSERT_EQ(list.quads.size(), 9u);
    // The border is 20 texels: corners of 20 x 20 units, the rest stretched.
    ExpectRect(list.quads[0].rect, 100, 200, 20, 20);
    // The middle gets what the corners leave: 400 - 2 * 20 = 360 by 100 - 2 * 20 = 60.
    ExpectRect(list.quads[4].rect, 120, 220, 360, 60);
    ExpectRect(list.quads[8].rect, 480, 280, 20, 20);
    const UvRect corner = list.quads[0].uv,
                 full = ui->Resources().Sprites().Find("rounded")->region.uv;
    EXPECT_NEAR(corner.u0, full.u0, 1e-6);
    EXPECT_NEAR(corner.v1, full.v1, 1e-6);  // the bottom-left corner samples the last rows
    // Texture coordinates are fractions of an atlas page, so multiplying by the page size gives
    // the corner's width in texels.
    EXPECT_NEAR((corner.u1 - corner.u0) * UiAtlas::kPageSize, 20, 1e-3);

    // Smaller than its two corners: they shrink together and nothing is left between.
    rt->SetSizeDelta({30, 30});
    const UiDrawList& small = ui->BuildDrawList();
    // Two borders of 20 do not fit in 30, so each shrinks to 15. The middle row and column then
    // have no extent and their five quads are dropped.
    ASSERT_EQ(small.quads.size(), 4u);
    ExpectRect(small.quads[0].rect, 100, 200, 15, 15);
}

// A sliced picture's middle that it covers whole, with the texels a linear
// lookup at its edge reaches, is drawn as its plain colour; an empty one is
// not drawn. Either way the picture is the one the textured middle draws.
TEST_F(UiDrawListTest, ASlicedMiddleCoveredWholeIsPlainAndAnEmptyOneIsLeftOut) {
    constexpr int kSize = 16;
    // With a border of 4 on each side, the middle is columns and rows 4 to 11 of the 16.
    constexpr float kBorder = 4;
    // Coverage of a 16 x 16 picture by the texel's distance from the edge.
    const auto ring = [](int width, std::uint8_t inner, std::uint8_t outer) {
        std::vector<std::uint8_t> texels(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The outermost texels have distance 0. For x = 3, y = 8 it is min(3, 8, 12, 7) =
                // 3, the last texel of the border.
                const int fromEdge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
                texels[static_cast<std::size_t>(y * kSize + x)] = fromEdge < width ? outer : inner;
            }
        return texels;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> texels;
        UiSpriteMiddle middle;
    };
    std::vector<std::uint8_t> dentNextToMiddle = ring(0, 255, 255);
    // Column 3 is outside the middle, but a linear lookup at the middle's edge blends it in. So
    // even 254 in place of 255 rules out the plain colour.
    dentNextToMiddle[8 * kSize + 3] = 254;  // the column just left of the middle
    std::vector<std::uint8_t> dentTwoAway = ring(0, 255, 255);
    // Column 2 is beyond that reach, so even a hole of 0 leaves the middle plain.
    dentTwoAway[8 * kSize + 2] = 0;
    // The outlines show the same limit: a width of 3 leaves column 3 at 0 and the middle empty,
    // while a width of 4 puts 255 there and its edge would bleed in. The gradient's width of 5
    // reaches into the middle itself, which then holds two values.
    const Case cases[] = {
        {"Solid", ring(0, 255, 255), UiSpriteMiddle::Full},
        {"SoftEdgeInTheBorder", ring(2, 255, 128), UiSpriteMiddle::Full},
        {"DentNextToTheMiddle", dentNextToMiddle, UiSpriteMiddle::Some},
        {"DentTwoTexelsAway", dentTwoAway, UiSpriteMiddle::Full},
        {"OutlineInTheBorder", ring(3, 0, 255), UiSpriteMiddle::Empty},
        {"OutlineUpToTheMiddle", ring(4, 0, 255), UiSpriteMiddle::Some},
        {"Gradient", ring(5, 200, 255), UiSpriteMiddle::Some},
    };
    Image* image = Bar();
    image->type = ImageType::Sliced;
    image->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    // Three unequal channels, so a middle drawn in the wrong colour cannot pass by chance.
    image->SetColor({0.9f, 0.5f, 0.2f, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("test/") + c.name;
        const UiSprite& sprite = ui->Resources().Sprites().Add(
            name, kSize, kSize, c.texels, {kBorder, kBorder, kBorder, kBorder});
        EXPECT_EQ(sprite.middle, c.middle);
        image->SetSprite(name);
        UiDrawList list = ui->BuildDrawList();
        // An empty middle is left out of the list, so the quads after it move down by one place.
        ASSERT_EQ(list.quads.size(), c.middle == UiSpriteMiddle::Empty ? 8u : 9u);
        if (c.middle != UiSpriteMiddle::Empty) {
            // Texture 0 stands for plain colour, and atlas pages count from 1.
            EXPECT_EQ(list.quads[4].texture, c.middle == UiSpriteMiddle::Full ? 0 : 1);
        }
        // The oracle: the middle drawn textured, as every slice is.
        UiDrawList textured = list;
        // Only the texture is switched, so this relies on the plain quad still carrying the
        // middle's texture coordinates.
        if (c.middle == UiSpriteMiddle::Full) textured.quads[4].texture = sprite.region.texture;
        if (c.middle == UiSpriteMiddle::Empty) {
            // Between the left and right middles, and the bottom and top ones.
            const UiQuad &left = list.quads[3], &right = list.quads[4];
            const UiQuad &bottom = list.quads[1], &top = list.quads[6];
            // Copying a neighbour brings along the colour and the other settings shared by the
            // slices; only the rectangle and the coordinates are replaced.
            UiQuad middle = left;
            middle.rect = {left.rect.x + left.rect.width, left.rect.y,
                           right.rect.x - left.rect.x - left.rect.width, left.rect.height};
            // The middle takes its coordinates from the edges it shares with its neighbours. The v
            // axis runs down the atlas, so v0 is where the top slice ends and v1 where the bottom
            // slice begins.
            middle.uv = {left.uv.u1, top.uv.v1, right.uv.u0, bottom.uv.v0};
            // Index 4 is the middle's usual place, between the left and right slices, so the
            // drawing order is the ordinary one.
            textured.quads.insert(textured.quads.begin() + 4, middle);
        }
        const Color behind{0.1f, 0.3f, 0.6f, 1};
        const UiAtlas& atlas = ui->Resources().Atlas();
        // The image covers x 100 to 200 and y 200 to 300, so a 300 x 400 picture holds it with
        // background around it.
        const Platform::Picture drawn = Testing::RasteriseUi(list, atlas, 300, 400, behind);
        const Platform::Picture expected = Testing::RasteriseUi(textured, atlas, 300, 400, behind);
        int apart = 0;
        // Pixels are compared exactly, with no tolerance, since the shortcut must not show at all.
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
            apart += drawn.pixels[i] == expected.pixels[i] ? 0 : 1;
        EXPECT_EQ(apart, 0) << "pixels not as the textured middle draws them";
    }
    // The sprites in use must qualify too, or the shortcut would hold only for the made-up
    // pictures above.
    for (const char* shipped : {"rounded", "pill", "panel", "chapter_block", "switch_track"})
        EXPECT_EQ(ui->Resources().Sprites().Find(shipped)->middle, UiSpriteMiddle::Full) << shipped;
    EXPECT_EQ(ui->Resources().Sprites().Find("rounded_outline")->middle, UiSpriteMiddle::Empty);
}

TEST_F(UiDrawListTest, GroupAlphaTintAndGreyScaleReachTheColour) {
    Image* image = Bar();
    image->SetColor({1, 0, 0, 0.8f});
    // The group sits on the image's parent, so its alpha has to come down the tree to reach the
    // quad.
    auto* group = image->gameObject().Parent()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    UiQuad q = ui->BuildDrawList().quads.at(0);
    EXPECT_EQ(q.texture, 0);
    // The image's own alpha times the group's: 0.8 * 0.5.
    EXPECT_NEAR(q.color.a, 0.4f, 1e-6);
    EXPECT_EQ(q.color.r, 1);
    image->SetGrayscale(true);
    q = ui->BuildDrawList().quads.at(0);
    EXPECT_TRUE(q.grayscale);
    // Pure red keeps only red's weight in the brightness sum, 0.299, and all three channels take
    // that value.
    EXPECT_NEAR(q.color.r, 0.299f, 1e-5);
    EXPECT_EQ(q.color.r, q.color.g);
    EXPECT_EQ(q.color.g, q.color.b);
    group->SetAlpha(0);  // an invisible branch draws nothing
    EXPECT_TRUE(ui->BuildDrawList().quads.empty());
}

TEST_F(UiDrawListTest, TweensDriveAnchoredPositionsAndGroupAlpha) {
    Image* image = Bar();
    auto* rt = image->GetComponent<RectTransform>();
    auto* group = image->gameObject().AddComponent<CanvasGroup>();
    Tweens::AnchorPosY(*rt, 500, 0.5f)->SetRealtime();
    Tweens::Fade(*group, 0, 0.5f);
    // Half a second is 30 frames; one more leaves room for rounding.
    StepFrames(31);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 500);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // Anchors and pivot are at the bottom left of the canvas, so the anchored y is also the y on
    // the screen.
    EXPECT_NEAR(rt->WorldRect().y, 500, 1e-3);
}

TEST(UiSpritesTest, EveryPictureTheScreensNeedIsDrawnWithInk) {
    auto resources = UiResources::Shared();
    const UiSprites& sprites = resources->Sprites();
    for (const char* name :
         {"rounded",    "pill",          "panel",        "circle",        "ring",
          "star",       "star_outline",  "lock",         "check",         "icon_close",
          "icon_play",  "icon_pause",    "icon_reload",  "icon_back",     "icon_hint",
          "icon_music", "icon_sound",    "icon_vibrate", "icon_settings", "icon_ad",
          "hand",       "chapter_block", "switch_track", "switch_thumb",  "rate_star"}) {
        const UiSprite* s = sprites.Find(name);
        ASSERT_NE(s, nullptr) << name;
        // Texels from 20 to 200, the soft edges, count as neither inked nor clear.
        int inked = 0, clear = 0;
        for (int y = 0; y < s->region.height; ++y)
            for (int x = 0; x < s->region.width; ++x) {
                const int v = resources->Atlas().At(s->region, x, y);
                inked += v > 200;
                clear += v < 20;
            }
        const int area = s->region.width * s->region.height;
        // At least a twentieth must be inked: for a 128 x 128 picture, more than 819 of its 16384
        // texels.
        EXPECT_GT(inked, area / 20) << name;  // a shape, not an empty square
        EXPECT_GT(clear, 0) << name;          // with an outline, not a filled square
    }
    // A star is symmetric about its vertical axis.
    const UiSprite* star = sprites.Find("star");
    // Column x mirrors to 127 - x in a picture 128 wide. The steps of 7 and 5 take a sample, which
    // is enough to show a lopsided shape.
    for (int y = 0; y < 128; y += 7)
        for (int x = 0; x < 64; x += 5)
            EXPECT_EQ(resources->Atlas().At(star->region, x, y),
                      resources->Atlas().At(star->region, 127 - x, y));
    EXPECT_EQ(sprites.Find("no such picture"), nullptr);
}

TEST(UiAtlasTest, PagesFillAndOverflowIntoNewOnes) {
    UiAtlas atlas;
    // A constant coverage of 7, so a texel read back from a wrong place or an overwritten block
    // stands out.
    std::vector<std::uint8_t> block(300 * 300, 7);
    std::vector<UiAtlasRegion> regions;
    for (int i = 0; i < 10; ++i) regions.push_back(atlas.Add(300, 300, block.data()));
    // Each block takes 302 with its margin. Three make 906 and a fourth would need 1208, so a page
    // holds 3 x 3 and the tenth block opens the second page.
    EXPECT_EQ(atlas.PageCount(), 2);  // nine of 302 x 302 fit a 1024 page
    EXPECT_EQ(regions[8].texture, 1);
    EXPECT_EQ(regions[9].texture, 2);
    // The far corner of each block is read after all have been added, so a later block that
    // overlapped it would be noticed.
    for (const auto& r : regions) EXPECT_EQ(atlas.At(r, 299, 299), 7);
    // A block as wide as the page leaves no room for its margin, so no new page could help and the
    // call has to throw.
    EXPECT_THROW(atlas.Add(1024, 10, block.data()), std::invalid_argument);
    // The version rises once for each block added; the refused one does not count.
    EXPECT_EQ(atlas.Version(), 10u);
}

}  // namespace
}  // namespace UiTests
