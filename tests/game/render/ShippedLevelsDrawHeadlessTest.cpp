// Every shipped level draws through the null backend: its render components
// load headless and give the renderer something to draw, with the player and
// every pursuer as figures of parts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/session/LevelRun.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/Player.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/RenderError.hpp"

namespace GameRenderTests {
namespace {

class ShippedLevelsDrawHeadlessTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(ShippedLevelsDrawHeadlessTest, EveryLevelDrawsItsFiguresAndProps) {
    Lurkwood::RegisterGameComponents();
    const auto levels = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        Platform::Renderer renderer(Platform::Renderer::Headless());
        Lurkwood::Render::LevelPicture picture(renderer);
        auto options = Options(level, "[]", "data-" + std::to_string(&level - levels.data()));
        options.assetRoot = LURKWOOD_ASSET_DIR;
        std::size_t meshes = 0, figures = 0, pursuers = 0, ragdolls = 0;
        bool hasCamera = false;
        std::vector<std::string> undrawn;
        picture.Shoot(options, 0.25, [&](Platform::Engine& engine) {
            meshes = renderer.LastList().meshes.size();
            hasCamera = renderer.LastView().hasCamera;
            for (auto* f : engine.FindObjectsOfType<Platform::FigureRenderer>()) {
                (void)f;
                ++figures;
            }
            pursuers = engine.FindObjectsOfType<Lurkwood::Views::Enemy>().size();
            // A ragdoll player is drawn by its fifteen parts, not by a model.
            ragdolls = engine.FindObjectsOfType<Lurkwood::Views::Player>().size();
            // Whatever stops the player is drawn, by itself or its parts.
            for (auto* box : engine.FindObjectsOfType<Platform::BoxCollider>())
                if (!box->IsTrigger() && !box->GetComponentInChildren<Platform::MeshRenderer>())
                    undrawn.push_back(box->gameObject().Path());
        });
        EXPECT_TRUE(undrawn.empty()) << "not drawn: " << undrawn.front();
        EXPECT_TRUE(hasCamera);
        // The player and each pursuer show exactly one model: the current skin's.
        EXPECT_EQ(figures + ragdolls, pursuers + 1);
        EXPECT_GE(meshes, 15 * figures + 2);  // and at least a floor and a wall
    }
}

// A ladder set up against a climbable wall is drawn leaning on it; one a
// rope held back short of the wall stays where it stopped, and lying there
// it must not lean on nothing.
TEST_F(ShippedLevelsDrawHeadlessTest, ALadderLeansOnlyWhereItWasSetUpAgainstAWall) {
    Lurkwood::RegisterGameComponents();
    struct Case {
        const char* level;
        const char* events;  // null: the level's stored solution
        double at;
        bool leaning;
    };
    const Case cases[] = {
        {"levels/Test_Ladder", GameViewsTests::kMoveThenDone, 5.0, true},
        {"4-04", nullptr, 25.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Platform::Renderer renderer(Platform::Renderer::Headless());
        Lurkwood::Render::LevelPicture picture(renderer);
        const std::string events = c.events ? c.events : GameViewsTests::StoredScript(c.level);
        auto options = Options(c.level, events, std::string("data-") + (c.leaning ? "1" : "0"));
        options.assetRoot = LURKWOOD_ASSET_DIR;
        bool shot = false, setUp = false;
        float pitch = 0;
        picture.Shoot(options, c.at, [&](Platform::Engine& engine) {
            shot = true;
            auto* ladder = engine.FindObjectOfType<Lurkwood::Views::Ladder>();
            ASSERT_NE(ladder, nullptr);
            setUp = ladder->SetUp();
            const Platform::GameObject* visual = ladder->gameObject().Find("Visual");
            ASSERT_NE(visual, nullptr);
            const Platform::Vector3 along =
                visual->transform().LocalRotation() * Platform::Vector3(0, 0, 1);
            pitch = glm::degrees(std::asin(along.y));
        });
        ASSERT_TRUE(shot) << "the level ended before " << c.at << " s";
        EXPECT_EQ(setUp, c.leaning);
        if (c.leaning)
            EXPECT_NEAR(pitch, -Lurkwood::Views::Ladder::kLeanPitch, 0.5f);
        else
            EXPECT_NEAR(pitch, 0, 0.5f);
    }
}

TEST_F(ShippedLevelsDrawHeadlessTest, AScreenshotWithoutAWindowIsAnErrorNamingTheFile) {
    Platform::Renderer renderer(Platform::Renderer::Headless());
    try {
        renderer.Screenshot("shot.png");
        FAIL() << "no error";
    } catch (const Platform::RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("shot.png"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace GameRenderTests
