// The interface's 2D batch draws what is covered once: the quads a later
// opaque one hides are left out, opaque draws go unblended, and the dimmer
// behind a popup is folded into the background (or into the stretch of a
// scene drawn smaller). The oracle is the same frame drawn through the same
// backend with every quad, each blended: the pictures agree to within the
// rounding of one blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "framework/core/ServiceLocator.hpp"
#include "game/render/LevelPictureFixture.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/ui/UiMesh.hpp"
#include "platform/ui/UiSystem.hpp"

namespace GameRenderTests {
namespace {

using Platform::RenderScale;

class InterfaceBatchPictureTest : public LevelPictureTest {
protected:
    void TearDown() override {
        renderer->SetRenderScale(RenderScale::Fixed(1));
        LevelPictureTest::TearDown();
    }
};

TEST_F(InterfaceBatchPictureTest, TheLevelListLooksTheSameDrawnQuadByQuad) {
    struct Case {
        const char* name;
        bool scene;
        float scale;
    };
    const Case cases[] = {
        {"OverTheLevel", true, 1},
        {"OverTheLevelDrawnSmaller", true, 0.5f},
        {"AloneOverTheSky", false, 1},
        {"AloneAtASmallerScale", false, 0.5f},
    };
    window->Resize(1280, 720);
    Lurkwood::Render::LevelPicture picture(*renderer);
    auto options = Options("1-02", "[]");
    options.assetRoot = LURKWOOD_ASSET_DIR;
    int frame = 0;
    options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
        if (++frame != 10) return;
        Vantoril::GameCore::ServiceLocator::Get<Lurkwood::UI::UIController>()
            ->GetPopupController()
            ->Show<Lurkwood::UI::LevelSelectPopup>(
                true, Vantoril::UI::Popups::ShowAction::DismissCurrent);
    };
    picture.Shoot(options, 1.5, [&](Platform::Engine& engine) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (auto* camera : engine.FindObjectsOfType<Platform::Camera>(true))
                camera->SetEnabled(c.scene);
            renderer->SetRenderScale(RenderScale::Fixed(c.scale));
            renderer->Render(engine);
            const Platform::Picture batched = renderer->ReadPicture();
            Platform::RenderList everyQuad = renderer->LastList();
            const Platform::UiMesh& batchedMesh = renderer->LastList().ui.mesh;
            ASSERT_EQ(batchedMesh.backdrop.size(), 1u) << "the list's dimmer is no backdrop";
            Platform::BuildUiMesh(Platform::UiSystem::Current()->BuildDrawList(), everyQuad.ui.mesh,
                                  {.leaveOutHidden = false});
            ASSERT_LT(batchedMesh.indices.size(), everyQuad.ui.mesh.indices.size())
                << "nothing was left out";
            for (Platform::UiDraw& draw : everyQuad.ui.mesh.draws) draw.opaque = false;
            renderer->Backend().Draw(renderer->LastView(), everyQuad);
            const Platform::Picture oracle = renderer->ReadPicture();
            ASSERT_EQ(batched.pixels.size(), oracle.pixels.size());
            int worst = 0;
            std::size_t apart = 0;
            for (std::size_t i = 0; i < oracle.pixels.size(); ++i) {
                const Platform::Rgba8 a = batched.pixels[i], b = oracle.pixels[i];
                const int d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                apart += d > 0 ? 1 : 0;
            }
            EXPECT_LE(worst, 1) << apart << " pixels differ";
        }
    });
}

}  // namespace
}  // namespace GameRenderTests
