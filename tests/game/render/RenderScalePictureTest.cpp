// The scene drawn smaller than the window and stretched to it: the
// interface over it stays as sharp as at full scale, the scene stays the
// same picture with softer edges, the player stays where the camera puts
// it, and a screenshot shows what the window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/render/LevelPictureFixture.hpp"
#include "game/views/Player2.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/ui/RectTransform.hpp"

namespace GameRenderTests {
namespace {

using Platform::RenderScale;
using Platform::Vector2;
using Platform::Vector3;

class RenderScalePictureTest : public LevelPictureTest {
protected:
    void TearDown() override {
        // The renderer is the suite's: the other tests draw at full size.
        renderer->SetRenderScale(RenderScale::Fixed(1));
        LevelPictureTest::TearDown();
    }

    // The same moment drawn at each scale.
    std::map<float, Platform::Picture> DrawAt(Platform::Engine& engine,
                                              const std::vector<float>& scales) {
        std::map<float, Platform::Picture> pictures;
        for (float scale : scales) {
            renderer->SetRenderScale(RenderScale::Fixed(scale));
            renderer->Render(engine);
            pictures[scale] = renderer->ReadPicture();
        }
        return pictures;
    }
};

// The rectangle of the first active interface object on screen of one of
// these names.
std::optional<Platform::ScreenRect> AreaOf(Platform::Engine& engine,
                                           const std::vector<std::string>& names) {
    for (auto* rect : engine.FindObjectsOfType<Platform::RectTransform>()) {
        const Platform::GameObject& object = rect->gameObject();
        const Platform::ScreenRect area = rect->WorldRect();
        if (object.ActiveInHierarchy() &&
            std::find(names.begin(), names.end(), object.Name()) != names.end() && area.x >= 0 &&
            area.y >= 0 && area.x + area.width <= Platform::Screen::Width() &&
            area.y + area.height <= Platform::Screen::Height())
            return area;
    }
    return std::nullopt;
}

// How much neighbouring pixels differ, on average, over a rectangle: edges
// drawn sharp differ by more than the same edges stretched.
float Sharpness(const Platform::Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            sum += Distance(ToRgb(p.At(x, y)), ToRgb(p.At(x + 1, y)));
            sum += Distance(ToRgb(p.At(x, y)), ToRgb(p.At(x, y + 1)));
            n += 2;
        }
    return static_cast<float>(sum / n);
}

// The skin button's label sits on its opaque pill, so the level behind has
// no say in its pixels: drawn at full size over a scene at any scale, they
// are the same to the bit, glyph edges and all. The scene beside it is
// stretched, and softer.
TEST_F(RenderScalePictureTest, TheInterfaceStaysSharpWhileTheSceneIsDrawnSmaller) {
    window->Resize(1280, 720);
    std::map<float, Platform::Picture> pictures;
    std::optional<Platform::ScreenRect> pill;
    Shoot("2-03", 1.0, [&](Platform::Engine& engine) {
        pill = AreaOf(engine, {"Unlock normal", "Unlock mirel"});
        pictures = DrawAt(engine, {1, 0.75f, 0.5f});
    });
    ASSERT_TRUE(pill) << "no skin button on screen";
    // Inside the pill's round ends.
    const int x0 = static_cast<int>(pill->x + pill->height),
              x1 = static_cast<int>(pill->x + pill->width - pill->height);
    const int y0 = static_cast<int>(pill->y + 4), y1 = static_cast<int>(pill->y + pill->height - 4);
    ASSERT_GT(x1 - x0, 20);
    const Platform::Picture& whole = pictures[1];
    int glyphEdges = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float b = Brightness(ToRgb(whole.At(x, y)));
            glyphEdges += b > 0.75f && b < 0.95f ? 1 : 0;
        }
    ASSERT_GT(glyphEdges, 10) << "no label drawn on the pill";
    for (float scale : {0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        int apart = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                apart += whole.At(x, y) == pictures[scale].At(x, y) ? 0 : 1;
        EXPECT_EQ(apart, 0) << "label pixels changed with the scene's scale";
    }
    // Walls and floor at the left, where no interface is drawn.
    const float sharp = Sharpness(whole, 120, 200, 400, 420);
    EXPECT_LT(Sharpness(pictures[0.75f], 120, 200, 400, 420), sharp * 0.95f);
    EXPECT_LT(Sharpness(pictures[0.5f], 120, 200, 400, 420), sharp * 0.85f);
}

// Smaller, the scene is the same picture: the same colours in the same
// places, apart along edges. A scene shifted by a texel, stretched from the
// wrong corner or with its colours decoded twice would be far apart.
TEST_F(RenderScalePictureTest, TheSceneDrawnSmallerIsTheSamePictureWithSofterEdges) {
    std::map<float, Platform::Picture> pictures;
    Shoot("2-03", 1.0, [&](Platform::Engine& engine) {
        pictures = DrawAt(engine, {1, 0.875f, 0.75f, 0.625f, 0.5f});
    });
    const Platform::Picture& whole = pictures[1];
    for (float scale : {0.875f, 0.75f, 0.625f, 0.5f}) {
        SCOPED_TRACE(scale);
        const Platform::Picture& small = pictures[scale];
        ASSERT_EQ(small.pixels.size(), whole.pixels.size());
        double sum = 0, signedBrightness = 0;
        std::size_t apart = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            const Rgb a = ToRgb(whole.pixels[i]), b = ToRgb(small.pixels[i]);
            const float d = Distance(a, b);
            sum += d;
            signedBrightness += Brightness(b) - Brightness(a);
            apart += d > 0.25f ? 1 : 0;
        }
        const double n = static_cast<double>(whole.pixels.size());
        EXPECT_LT(sum / n, 0.03);
        EXPECT_LT(std::abs(signedBrightness / n), 0.01) << "darker or lighter as a whole";
        EXPECT_LT(apart, whole.pixels.size() / 40) << apart << " pixels far apart";
        // In place: moved by a pixel either way, it matches the whole worse.
        const auto meanDistance = [&](int dx, int dy) {
            double total = 0;
            for (int y = 8; y < whole.height - 8; ++y)
                for (int x = 8; x < whole.width - 8; ++x)
                    total += Distance(ToRgb(whole.At(x, y)), ToRgb(small.At(x + dx, y + dy)));
            return total;
        };
        const double inPlace = meanDistance(0, 0);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            EXPECT_LT(inPlace, meanDistance(dx, dy)) << "better moved by " << dx << ", " << dy;
    }
}

// The player's chest is where the camera projects it, in the skin's colour,
// however small the scene is drawn.
TEST_F(RenderScalePictureTest, ThePlayerStaysWhereTheCameraPutsItAtEveryScale) {
    const std::vector<float> scales{1, 0.75f, 0.625f, 0.5f};
    std::map<float, Rgb> chest;
    Rgb beside;
    Shoot("1-01", 3.0, [&](Platform::Engine& engine) {
        auto* player = engine.FindObjectOfType<Lurkwood::Views::Player2>();
        ASSERT_NE(player, nullptr);
        const Vector3 at = player->transform().Position() + Vector3(0, 0.9f, 0);
        for (float scale : scales) {
            renderer->SetRenderScale(RenderScale::Fixed(scale));
            renderer->Render(engine);
            const auto p = renderer->Project(at);
            ASSERT_TRUE(p);
            const Platform::Picture picture = renderer->ReadPicture();
            chest[scale] = Patch(picture, *p, 1);
            if (scale == 1) beside = Patch(picture, *p + Vector2(40, 0), 1);
        }
    });
    ASSERT_GT(Distance(chest[1], beside), 0.2f) << "the player does not stand out from the floor";
    for (float scale : scales) {
        SCOPED_TRACE(scale);
        EXPECT_LT(Distance(Chroma(chest[scale]), Chroma(chest[1])), 0.03f);
        EXPECT_LT(Distance(chest[scale], chest[1]), 0.08f);
    }
}

// A frame stretched straight into the window is put together again for a
// screenshot: the two are the same pixels, as at full scale. The on-screen
// stick blends in linear light, which the window's sRGB pixels and the
// picture's may round one step apart.
TEST_F(RenderScalePictureTest, AScreenshotShowsWhatTheWindowShows) {
    auto& gl = dynamic_cast<Platform::GlRenderBackend&>(renderer->Backend());
    Shoot("2-03", 1.0, [&](Platform::Engine& engine) {
        for (float scale : {1.0f, 0.5f})
            for (bool stick : {false, true}) {
                SCOPED_TRACE(std::to_string(scale) + (stick ? " with the stick" : ""));
                renderer->SetRenderScale(RenderScale::Fixed(scale));
                if (stick) renderer->Overlay().Disc({200, 150}, 60, {1, 1, 1, 0.4f});
                renderer->Render(engine);
                const Platform::Picture shown = gl.ReadWindow();
                const Platform::Picture picture = renderer->ReadPicture();
                ASSERT_EQ(shown.pixels.size(), picture.pixels.size());
                int worst = 0;
                for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
                    const Platform::Rgba8 a = shown.pixels[i], b = picture.pixels[i];
                    worst = std::max(
                        {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                }
                EXPECT_LE(worst, stick ? 1 : 0);
            }
    });
}

}  // namespace
}  // namespace GameRenderTests
