// A picture of the skin buttons as the shipped skin list dresses them, drawn
// on the CPU from the interface's mesh: wearing the ordinary skin, the
// featured skin's button offers its unlock, and each figure wears its
// skin's colour. With LURKWOOD_PICTURE_DIR set the picture is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/ads/Ads.hpp"
#include "framework/ads/FakeMediation.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/ListComponents.hpp"
#include "game/ui/SkinUI.hpp"
#include "platform/render/PictureFile.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/UiRaster.hpp"

namespace GameUiTests {
namespace {

using Vantoril::GameCore::ServiceLocator;

class SkinButtonsPictureTest : public Testing::ProgressionTest {
protected:
    void SetUp() override {
        Platform::Screen::Reset();
        Platform::Screen::SetSize(540, 960);
        ProgressionTest::SetUp();
        Platform::RegisterUiComponents();
        Lurkwood::UI::RegisterListComponents();
        auto adapter = std::make_unique<Testing::FakeMediation>();
        adapter->rewardedReady = true;
        Vantoril::AdsSystem::Ads::Reset(std::move(adapter));
        skins = Vantoril::SkinSystem::SkinListLoader::Load(
            Vantoril::Records::RecordFiles(LURKWOOD_ASSET_DIR));
        skins->Initialize();
        ServiceLocator::Register<Vantoril::SkinSystem::SkinDataManager>(skins.get());
        ui = std::make_unique<Platform::UiSystem>(*engine);
    }
    void TearDown() override {
        ui.reset();
        engine.reset();
        Vantoril::AdsSystem::Ads::Reset();
        skins.reset();
        ProgressionTest::TearDown();
        Platform::Screen::Reset();
    }

    std::unique_ptr<Vantoril::SkinSystem::SkinDataManager> skins;
    std::unique_ptr<Platform::UiSystem> ui;
};

TEST_F(SkinButtonsPictureTest, TheFeaturedSkinsButtonOffersItsUnlockInItsColour) {
    Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
    Platform::GameObject* root = Create("Controls");
    root->AddComponent<Platform::Canvas>()->referenceResolution = {1080, 1920};
    auto* group = Platform::Instantiate(*library.Load("prefabs/ui/change_skin"), root)
                      ->GetComponent<Lurkwood::UI::ChangeSkinUI>();
    // Wearing a third skin shows both buttons.
    skins->Find("ranger")->Unlock();
    skins->Find("ranger")->Apply();
    group->Initialize();
    StepFrames(1);
    const Platform::Picture picture = Testing::RasteriseUi(
        ui->BuildDrawList(), ui->Resources().Atlas(), 540, 960, {0.36f, 0.42f, 0.3f, 1});
    if (const char* dir = std::getenv("LURKWOOD_PICTURE_DIR"); dir && *dir) {
        // The screen's right edge, where the group stands.
        const Platform::ScreenRect r = group->GetComponent<Platform::RectTransform>()->WorldRect();
        const int x0 = static_cast<int>(r.x) - 40, y0 = static_cast<int>(r.y) - 30;
        Platform::Picture edge{540 - x0, static_cast<int>(r.height) + 60, {}};
        for (int row = 0; row < edge.height; ++row)
            for (int x = 0; x < edge.width; ++x)
                edge.pixels.push_back(picture.At(x0 + x, y0 + edge.height - 1 - row));
        Platform::WritePng(edge, std::filesystem::path(dir) / "skin-buttons.png");
    }

    for (Lurkwood::UI::SkinUI* button : {group->normalSkin, group->mirelSkin}) {
        SCOPED_TRACE(button->skinData);
        ASSERT_TRUE(button->gameObject().ActiveSelf());
        const auto* rect = button->icon->GetComponent<Platform::RectTransform>();
        const Platform::Vector2 body = rect->WorldCenter() + Platform::Vector2(0, -2);
        const Platform::Rgba8 p = picture.At(static_cast<int>(body.x), static_cast<int>(body.y));
        const Platform::Color want = button->SkinData()->PlayerColors()->topColor;
        EXPECT_NEAR(p.r / 255.0f, want.r, 0.08f);
        EXPECT_NEAR(p.g / 255.0f, want.g, 0.08f);
        EXPECT_NEAR(p.b / 255.0f, want.b, 0.08f);
    }
    EXPECT_TRUE(group->mirelSkin->unlockBtn->ActiveSelf());
    EXPECT_TRUE(group->normalSkin->changeBtn->ActiveSelf());
}

}  // namespace
}  // namespace GameUiTests
