// What the draw list says about images: fills cut into rectangles and
// texture coordinates, clock sweeps, nine-slice corners, the grey-scale
// material and canvas-group alpha; and the drawn pictures it samples.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/tween/Tweens.hpp"

namespace UiTests {
namespace {

class UiDrawListTest : public UiTest {
protected:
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
    const float du = (full.u1 - full.u0) * 0.25f, dv = (full.v1 - full.v0) * 0.25f;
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
        ASSERT_EQ(list.quads.size(), 1u);
        const UiQuad& q = list.quads[0];
        ExpectRect(q.rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_NEAR(q.uv.u0, c.uv.u0, 1e-6);
        EXPECT_NEAR(q.uv.v0, c.uv.v0, 1e-6);
        EXPECT_NEAR(q.uv.u1, c.uv.u1, 1e-6);
        EXPECT_NEAR(q.uv.v1, c.uv.v1, 1e-6);
        EXPECT_FALSE(q.radial.active);
    }
    bar->SetFillAmount(0);
    EXPECT_TRUE(ui->BuildDrawList().quads.empty());
}

TEST_F(UiDrawListTest, RadialFillsSweepFromTheirOrigin) {
    Image* ring = Bar("ring");
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;  // top
    ring->SetFillAmount(0.25f);
    const UiQuad q = ui->BuildDrawList().quads.at(0);
    EXPECT_TRUE(q.radial.active);
    EXPECT_EQ(q.radial.center, Vector2(300, 220));
    EXPECT_FLOAT_EQ(q.radial.startDegrees, 90);
    EXPECT_FLOAT_EQ(q.radial.sweepDegrees, -90);  // clockwise
    ring->fillClockwise = false;
    EXPECT_FLOAT_EQ(ui->BuildDrawList().quads.at(0).radial.sweepDegrees, 90);
    ring->SetFillAmount(1);
    EXPECT_FALSE(ui->BuildDrawList().quads.at(0).radial.active);
}

TEST_F(UiDrawListTest, SlicedImagesKeepTheirCornersAtAnySize) {
    Image* button = Bar("rounded");
    button->type = ImageType::Sliced;
    auto* rt = button->GetComponent<RectTransform>();
    rt->SetSizeDelta({400, 100});
    const UiDrawList& list = ui->BuildDrawList();
    ASSERT_EQ(list.quads.size(), 9u);
    // The border is 20 texels: corners of 20 x 20 units, the rest stretched.
    ExpectRect(list.quads[0].rect, 100, 200, 20, 20);
    ExpectRect(list.quads[4].rect, 120, 220, 360, 60);
    ExpectRect(list.quads[8].rect, 480, 280, 20, 20);
    const UvRect corner = list.quads[0].uv,
                 full = ui->Resources().Sprites().Find("rounded")->region.uv;
    EXPECT_NEAR(corner.u0, full.u0, 1e-6);
    EXPECT_NEAR(corner.v1, full.v1, 1e-6);  // the bottom-left corner samples the last rows
    EXPECT_NEAR((corner.u1 - corner.u0) * UiAtlas::kPageSize, 20, 1e-3);

    // Smaller than its two corners: they shrink together and nothing is left between.
    rt->SetSizeDelta({30, 30});
    const UiDrawList& small = ui->BuildDrawList();
    ASSERT_EQ(small.quads.size(), 4u);
    ExpectRect(small.quads[0].rect, 100, 200, 15, 15);
}

TEST_F(UiDrawListTest, GroupAlphaTintAndGreyScaleReachTheColour) {
    Image* image = Bar();
    image->SetColor({1, 0, 0, 0.8f});
    auto* group = image->gameObject().Parent()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    UiQuad q = ui->BuildDrawList().quads.at(0);
    EXPECT_EQ(q.texture, 0);
    EXPECT_NEAR(q.color.a, 0.4f, 1e-6);
    EXPECT_EQ(q.color.r, 1);
    image->SetGrayscale(true);
    q = ui->BuildDrawList().quads.at(0);
    EXPECT_TRUE(q.grayscale);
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
    StepFrames(31);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 500);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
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
        int inked = 0, clear = 0;
        for (int y = 0; y < s->region.height; ++y)
            for (int x = 0; x < s->region.width; ++x) {
                const int v = resources->Atlas().At(s->region, x, y);
                inked += v > 200;
                clear += v < 20;
            }
        const int area = s->region.width * s->region.height;
        EXPECT_GT(inked, area / 20) << name;  // a shape, not an empty square
        EXPECT_GT(clear, 0) << name;          // with an outline, not a filled square
    }
    // A star is symmetric about its vertical axis.
    const UiSprite* star = sprites.Find("star");
    for (int y = 0; y < 128; y += 7)
        for (int x = 0; x < 64; x += 5)
            EXPECT_EQ(resources->Atlas().At(star->region, x, y),
                      resources->Atlas().At(star->region, 127 - x, y));
    EXPECT_EQ(sprites.Find("no such picture"), nullptr);
}

TEST(UiAtlasTest, PagesFillAndOverflowIntoNewOnes) {
    UiAtlas atlas;
    std::vector<std::uint8_t> block(300 * 300, 7);
    std::vector<UiAtlasRegion> regions;
    for (int i = 0; i < 10; ++i) regions.push_back(atlas.Add(300, 300, block.data()));
    EXPECT_EQ(atlas.PageCount(), 2);  // nine of 302 x 302 fit a 1024 page
    EXPECT_EQ(regions[8].texture, 1);
    EXPECT_EQ(regions[9].texture, 2);
    for (const auto& r : regions) EXPECT_EQ(atlas.At(r, 299, 299), 7);
    EXPECT_THROW(atlas.Add(1024, 10, block.data()), std::invalid_argument);
    EXPECT_EQ(atlas.Version(), 10u);
}

}  // namespace
}  // namespace UiTests
