// Every shipped level draws through the null backend: its render components
// load headless and give the renderer something to draw, with the player and
// every pursuer as figures of parts.
#include <gtest/gtest.h>

#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/session/LevelRun.hpp"
#include "game/views/Enemy.hpp"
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
        std::size_t meshes = 0, figures = 0, pursuers = 0;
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
            // Whatever stops the player is drawn, by itself or its parts.
            for (auto* box : engine.FindObjectsOfType<Platform::BoxCollider>())
                if (!box->IsTrigger() && !box->GetComponentInChildren<Platform::MeshRenderer>())
                    undrawn.push_back(box->gameObject().Path());
        });
        EXPECT_TRUE(undrawn.empty()) << "not drawn: " << undrawn.front();
        EXPECT_TRUE(hasCamera);
        // The player and each pursuer show exactly one model: the current skin's.
        EXPECT_EQ(figures, pursuers + 1);
        EXPECT_GE(meshes, 15 * figures + 2);  // and at least a floor and a wall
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
