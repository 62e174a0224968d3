// What a player sees: shipped levels drawn off-screen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "framework/core/ServiceLocator.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "game/render/LevelPictureFixture.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/MainLevel.hpp"
#include "game/views/Player2.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Highlight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Canvas.hpp"

namespace GameRenderTests {
namespace {

using Platform::Vector2;
using Platform::Vector3;

Lurkwood::Views::Player2& PlayerOf(Platform::Engine& engine) {
    auto* player = engine.FindObjectOfType<Lurkwood::Views::Player2>();
    if (!player) throw std::runtime_error("the level has no player");
    return *player;
}

// The body colour the record of `skin` dresses the player in.
Platform::Color TopColorOf(const std::string& skin) {
    const auto* skins =
        Vantoril::GameCore::ServiceLocator::Get<Vantoril::SkinSystem::SkinDataManager>();
    if (!skins) throw std::runtime_error("the run has no skin list");
    const auto* record = skins->Find(skin);
    if (!record || !record->PlayerColors())
        throw std::runtime_error("no player colours for skin " + skin);
    return record->PlayerColors()->topColor;
}

bool Inside(const std::optional<Vector2>& p, int width, int height) {
    return p && p->x >= 0 && p->y >= 0 && p->x < static_cast<float>(width) &&
           p->y < static_cast<float>(height);
}

TEST_F(LevelPictureTest, ALevelDrawsAPictureWithSkyFloorWallsAndFigures) {
    Platform::Picture picture;
    Shoot("1-01", 0.5, [&](Platform::Engine&) { picture = renderer->ReadPicture(); });
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    // Not blank: many colours, and no single one covering most of the frame.
    std::map<std::uint32_t, int> counts;
    for (const Platform::Rgba8& p : picture.pixels)
        ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
    int largest = 0;
    for (const auto& [colour, n] : counts) largest = std::max(largest, n);
    EXPECT_GT(counts.size(), 200u);
    EXPECT_LT(largest, static_cast<int>(picture.pixels.size()) / 2);
}

// Each skin's player stands where the camera projects it, in the colours of
// that skin's record; and the pictures of any two skins differ there.
TEST_F(LevelPictureTest, ThePlayerIsDrawnAtItsProjectedPositionInItsSkinColour) {
    const std::vector<std::string> skins{"normal", "mirel", "ranger", "frost"};
    std::map<std::string, Rgb> seen;
    std::map<std::string, Rgb> expected;
    for (const std::string& skin : skins) {
        // Once the rig has come round behind the player.
        Shoot(
            "1-01", 3.0,
            [&](Platform::Engine& engine) {
                // The belly: from the camera's height the head hides the chest.
                const Vector3 chest = PlayerOf(engine).transform().Position() + Vector3(0, 0.9f, 0);
                const auto at = renderer->Project(chest);
                ASSERT_TRUE(Inside(at, kWidth, kHeight)) << skin;
                seen[skin] = Patch(renderer->ReadPicture(), *at, 1);
                expected[skin] = ToRgb(TopColorOf(skin));
            },
            skin);
    }
    for (const std::string& skin : skins) {
        SCOPED_TRACE(skin);
        // Nearer in hue to its own skin's colour than to any other's.
        const Rgb hue = Chroma(seen[skin]);
        for (const std::string& other : skins) {
            if (other == skin) continue;
            EXPECT_LT(Distance(hue, Chroma(expected[skin])), Distance(hue, Chroma(expected[other])))
                << "looks like " << other;
        }
    }
    for (std::size_t a = 0; a < skins.size(); ++a)
        for (std::size_t b = a + 1; b < skins.size(); ++b)
            EXPECT_GT(Distance(seen[skins[a]], seen[skins[b]]), 0.2f)
                << skins[a] << " and " << skins[b] << " look alike";
}

// The oracle is the same frame drawn with the crate casting no shadow: only
// the floor where the shadow falls changes, and it gets darker.
TEST_F(LevelPictureTest, ACrateCastsItsShadowOnTheFloorAwayFromTheLight) {
    Rgb shaded, unshaded, besideWith, besideWithout;
    Shoot("1-01", 0.5, [&](Platform::Engine& engine) {
        for (auto* h : engine.FindObjectsOfType<Platform::Highlight>(true)) h->SetEnabled(false);
        auto* crate = engine.FindObjectOfType<Lurkwood::Views::CanBeGrabbedObject>();
        ASSERT_NE(crate, nullptr);
        auto* mesh = crate->GetComponent<Platform::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        // A floor point beside the crate on the side away from the light,
        // in view of the camera, where the shadow of the crate's top falls;
        // and its mirror image on the lit side.
        const Vector3 light = renderer->LastView().lightDirection;
        const Vector3 centre = crate->transform().Position() * Vector3(1, 0, 1);
        const Vector3 shadowPoint = centre + Vector3(0.8f, 0, 0.1f);
        const Vector3 litPoint = centre - Vector3(0.8f, 0, 0.1f);
        const Vector3 fromTop = shadowPoint - light * (1.0f / -light.y) - centre;
        ASSERT_LT(std::max(std::abs(fromTop.x), std::abs(fromTop.z)), 0.5f)
            << "the point is not in the shadow of the crate's top";
        const auto draw = [&](bool casts, Rgb& inShadow, Rgb& lit) {
            mesh->material.castsShadow = casts;
            renderer->Render(engine);
            const Platform::Picture picture = renderer->ReadPicture();
            const auto a = renderer->Project(shadowPoint), b = renderer->Project(litPoint);
            ASSERT_TRUE(Inside(a, kWidth, kHeight));
            ASSERT_TRUE(Inside(b, kWidth, kHeight));
            inShadow = Patch(picture, *a, 1);
            lit = Patch(picture, *b, 1);
        };
        draw(true, shaded, besideWith);
        draw(false, unshaded, besideWithout);
    });
    EXPECT_LT(Brightness(shaded), Brightness(unshaded) * 0.8f);
    EXPECT_NEAR(Brightness(besideWith), Brightness(besideWithout), 0.02f);
}

// The low tier a software renderer gets and the multisampled high tier a GPU
// gets show the same moment alike: they differ along edges and in how soft
// the shadows are, never in what is drawn where.
TEST_F(LevelPictureTest, BothTiersDrawTheSameMomentAlike) {
    Platform::Renderer low(Platform::Renderer::ForWindow(*window, Platform::RenderQuality::Low));
    Platform::Renderer high(Platform::Renderer::ForWindow(*window, Platform::RenderQuality::High));
    Platform::Picture lowPicture, highPicture;
    Shoot("2-03", 1.0, [&](Platform::Engine& engine) {
        low.Render(engine);
        lowPicture = low.ReadPicture();
        high.Render(engine);
        highPicture = high.ReadPicture();
    });
    EXPECT_EQ(dynamic_cast<Platform::GlRenderBackend&>(low.Backend()).Samples(), 1);
    EXPECT_GT(dynamic_cast<Platform::GlRenderBackend&>(high.Backend()).Samples(), 1);
    ASSERT_EQ(lowPicture.pixels.size(), highPicture.pixels.size());
    double sum = 0;
    std::size_t apart = 0;
    for (std::size_t i = 0; i < lowPicture.pixels.size(); ++i) {
        const float d = Distance(ToRgb(lowPicture.pixels[i]), ToRgb(highPicture.pixels[i]));
        sum += d;
        if (d > 0.25f) ++apart;
    }
    EXPECT_LT(sum / static_cast<double>(lowPicture.pixels.size()), 0.02);
    EXPECT_LT(apart, lowPicture.pixels.size() / 50) << apart << " pixels far apart";
}

// A portrait phone turned to a landscape window: the view adapts to the new
// aspect and keeps it (the rig's zoom follows), and everything that takes
// part in the level stays on screen.
TEST_F(LevelPictureTest, TurningToLandscapeKeepsTheWholeLevelInView) {
    window->Resize(270, 585);
    float portraitFov = 0, landscapeFov = 0;
    int frame = 0;
    Lurkwood::Render::LevelPicture picture(*renderer);
    auto options = Options("3-02", "[]");
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
        if (++frame != 10) return;
        portraitFov = Platform::Renderer::ActiveCamera(Platform::Engine::Get())->FieldOfView();
        window->Resize(kWidth, kHeight);
    };
    std::vector<std::string> offScreen;
    picture.Shoot(options, 1.5, [&](Platform::Engine& engine) {
        landscapeFov = Platform::Renderer::ActiveCamera(engine)->FieldOfView();
        const auto check = [&](const Platform::Component& c, float height) {
            const Vector3 base = c.transform().Position();
            for (const Vector3& p : {base, base + Vector3(0, height, 0)})
                if (!Inside(renderer->Project(p), kWidth, kHeight))
                    offScreen.push_back(c.gameObject().Name());
        };
        check(PlayerOf(engine), 2);
        for (auto* e : engine.FindObjectsOfType<Lurkwood::Views::Enemy>()) check(*e, 2);
        for (auto* p : engine.FindObjectsOfType<Lurkwood::Views::CanBeGrabbedObject>())
            check(*p, 1);
    });
    EXPECT_EQ(Platform::Screen::Width(), kWidth);
    // A tall phone sees wider than authored; a landscape window as authored.
    EXPECT_GT(portraitFov, 65);
    EXPECT_NEAR(landscapeFov, 60, 0.5f);
    EXPECT_TRUE(offScreen.empty()) << offScreen.front();
}

// A phone held upright, at the opening and once the camera has come round
// to the player: the yard spans the screen's width, drawn where its corners
// project (not sky), and every figure and crate is on screen.
TEST_F(LevelPictureTest, HeldUprightTheYardSpansTheWidthAndEverythingInItIsInView) {
    constexpr int kUprightWidth = 360, kUprightHeight = 640;
    window->Resize(kUprightWidth, kUprightHeight);
    for (const double at : {1.0, 4.0}) {
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        std::vector<std::string> offScreen;
        Shoot("1-05", at, [&](Platform::Engine& engine) {
            const Platform::Picture picture = renderer->ReadPicture();
            // Below the yard, upright there is only sky.
            const Rgb sky = Patch(picture, {4, 4});
            // The floor's top corners, a unit in from each toward the middle.
            for (const float x : {-9.0f, 9.0f})
                for (const float z : {-9.0f, 9.0f}) {
                    const auto p = renderer->Project({x, 0, z});
                    ASSERT_TRUE(Inside(p, kUprightWidth, kUprightHeight)) << x << ", " << z;
                    EXPECT_GT(Distance(Patch(picture, *p), sky), 0.15f)
                        << "sky where the yard's corner " << x << ", " << z << " should be";
                    if (z < 0) {
                        EXPECT_TRUE(x < 0 ? p->x < kUprightWidth * 0.12f
                                          : p->x > kUprightWidth * 0.88f)
                            << "the near side spans the width";
                    }
                }
            const auto check = [&](const Platform::Component& c, float height) {
                const Vector3 base = c.transform().Position();
                for (const Vector3& p : {base, base + Vector3(0, height, 0)})
                    if (!Inside(renderer->Project(p), kUprightWidth, kUprightHeight))
                        offScreen.push_back(c.gameObject().Name());
            };
            check(PlayerOf(engine), 2);
            for (auto* e : engine.FindObjectsOfType<Lurkwood::Views::Enemy>()) check(*e, 2);
            for (auto* p : engine.FindObjectsOfType<Lurkwood::Views::CanBeGrabbedObject>())
                check(*p, 1);
        });
        EXPECT_TRUE(offScreen.empty()) << offScreen.front() << " is off screen";
    }
}

// A hint picture's moment: the first frame of the search, the player frozen
// where the solution left them, the crate dragged into the doorway and the
// pursuer still at its post.
TEST_F(LevelPictureTest, TheSolvedMomentShowsTheSolutionsEndBeforeThePursuersMove) {
    using Lurkwood::Views::GameState;
    Lurkwood::Render::LevelPicture picture(*renderer);
    auto options = Options("1-01", GameViewsTests::StoredScript("1-01"));
    options.assetRoot = LURKWOOD_ASSET_DIR;
    int shots = 0;
    GameState state = GameState::Loading;
    Vector3 player, crate, pursuer;
    const auto run = picture.ShootAtPhase(options, GameState::EnemyPhase, [&](Platform::Engine& e) {
        ++shots;
        state = e.FindObjectOfType<Lurkwood::Views::MainLevel>()->State();
        player = PlayerOf(e).transform().Position();
        crate = e.FindObjectOfType<Lurkwood::Views::CanBeGrabbedObject>()->transform().Position();
        pursuer = e.FindObjectOfType<Lurkwood::Views::Enemy>()->transform().Position();
    });
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(state, GameState::EnemyPhase);
    EXPECT_EQ(run.outcome, "win");
    ASSERT_TRUE(run.player);
    EXPECT_LT(Platform::Distance(player, *run.player), 0.05f) << "the player moved after the shot";
    EXPECT_LT(crate.z, -2.0f) << "the crate is not in the doorway (it starts at z = -1)";
    EXPECT_LT(Platform::Distance(pursuer, Vector3(0, 0, 2)), 0.2f);
}

// A hint picture is drawn without the level's controls over it, and only
// that frame is: the run keeps its screens and plays on to the same end.
// Nor does its camera keep the top of the picture clear for the countdown.
TEST_F(LevelPictureTest, ASolvedMomentWithoutTheInterfaceHidesItForThatFrameOnly) {
    struct Shot {
        std::size_t interfaceVertices = 0;
        std::size_t enabledCanvases = 0;
        float yardTop = 0;  // the highest pixel row the yard's corners reach
        float yardLeft = 1e9f, yardRight = -1e9f;
        std::string outcome;
    };
    std::map<bool, Shot> shots;
    for (const bool shown : {true, false}) {
        Lurkwood::Render::LevelPicture picture(*renderer);
        picture.showInterface = shown;
        auto options = Options("1-01", GameViewsTests::StoredScript("1-01"),
                               shown ? "with-interface" : "without-interface");
        options.assetRoot = LURKWOOD_ASSET_DIR;
        Shot& shot = shots[shown];
        const auto run = picture.ShootAtPhase(
            options, Lurkwood::Views::GameState::EnemyPhase, [&](Platform::Engine& engine) {
                shot.interfaceVertices = renderer->LastList().ui.mesh.vertices.size();
                for (auto* canvas : engine.FindObjectsOfType<Platform::Canvas>())
                    shot.enabledCanvases += canvas->Enabled() ? 1 : 0;
                const auto* rig = engine.FindObjectOfType<Lurkwood::Views::CameraController>();
                ASSERT_NE(rig, nullptr);
                for (const Vector3& corner : rig->Frame())
                    if (const auto p = renderer->Project(corner)) {
                        shot.yardTop = std::max(shot.yardTop, p->y);
                        shot.yardLeft = std::min(shot.yardLeft, p->x);
                        shot.yardRight = std::max(shot.yardRight, p->x);
                    }
            });
        shot.outcome = run.outcome;
    }
    EXPECT_GT(shots[true].interfaceVertices, 0u);
    EXPECT_EQ(shots[false].interfaceVertices, 0u);
    EXPECT_GT(shots[false].enabledCanvases, 0u);
    EXPECT_EQ(shots[false].enabledCanvases, shots[true].enabledCanvases);
    EXPECT_EQ(shots[false].outcome, "win");
    EXPECT_EQ(shots[true].outcome, "win");
    EXPECT_LT(shots[true].yardTop, kHeight * 0.9f) << "clear of the countdown";
    EXPECT_GT(shots[false].yardRight - shots[false].yardLeft,
              (shots[true].yardRight - shots[true].yardLeft) * 1.05f)
        << "the yard drawn larger with the top of the picture its own";
}

TEST_F(LevelPictureTest, ALevelWithoutASearchIsNeverShotAtItsSearch) {
    Lurkwood::Render::LevelPicture picture(*renderer);
    auto options = Options("tut_1_1", "[]");
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.maxSeconds = 2;
    int shots = 0;
    picture.ShootAtPhase(options, Lurkwood::Views::GameState::EnemyPhase,
                         [&](Platform::Engine&) { ++shots; });
    EXPECT_EQ(shots, 0);
}

}  // namespace
}  // namespace GameRenderTests
