// CPU cost of one frame of the level list, the shipped popup over the
// shipped catalogue (every chapter and its level buttons, and the block of
// chapters to come), while it glides: the engine's frame (the layout pass
// of its input phase, the buttons' pulses and tints, the scroll view), a hit
// test, the draw list, and that list as the triangle mesh a 2D batch draws.
// The window frame adds the drawing: the same list in a 1280 x 720 off-screen
// window through the OpenGL backend (Mesa's software renderer through SDL's
// offscreen driver), waited for and swapped, as a player's frame is; the
// passes variant splits it as the render benchmark's does.
//   lurkwood_bench --benchmark_filter=LevelList --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "PassSums.hpp"
#include "framework/ads/Ads.hpp"
#include "framework/ads/DummyMediation.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/CatalogueLoader.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/ListComponents.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiMesh.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using Vantoril::GameCore::ServiceLocator;

class LevelListScreen {
public:
    // A phone's screen unless a window has set the size already.
    explicit LevelListScreen(bool sizeFromWindow = false) {
        Platform::Log::SetConsoleEnabled(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lurkwood-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) data = pattern;
        Platform::DataDirectory::SetOverride(data);
        Vantoril::DataStorage::GameData::ResetStorage();
        if (!sizeFromWindow) Platform::Screen::SetSize(1080, 2340);
        Platform::RegisterUiComponents();
        Lurkwood::UI::RegisterUIControllerComponents();
        Lurkwood::UI::RegisterListComponents();
        Vantoril::AdsSystem::Ads::Reset(std::make_unique<Vantoril::AdsSystem::DummyMediation>());

        templates = std::make_unique<Platform::TemplateLibrary>(LURKWOOD_ASSET_DIR);
        ServiceLocator::Register<Platform::TemplateLibrary>(templates.get());
        catalogue = Vantoril::LevelSystem::CatalogueLoader::Load(
            Vantoril::Records::RecordFiles(LURKWOOD_ASSET_DIR));
        catalogue->Initialize();
        ServiceLocator::Register<Vantoril::LevelSystem::LevelManager>(catalogue.get());
        // Every chapter open and every level won, so every block shows its buttons.
        for (auto* chapter : catalogue->ChapterData()) chapter->SetUnlocked(true);
        for (auto* level : catalogue->LevelData()) level->GainStar(2);

        ui = std::make_unique<Platform::UiSystem>(*engine);
        Platform::GameObject* root = engine->CreateGameObject("Interface");
        root->AddComponent<Platform::Canvas>()->referenceResolution = {1080, 1920};
        controller = root->AddComponent<Lurkwood::UI::PopupController>();
        controller->manualInitialize = true;
        Platform::Instantiate(*templates->Load("prefabs/ui/level_select_popup"), root);
        controller->Initialize();
        controller->Show<Lurkwood::UI::LevelSelectPopup>(false);
        popup = &controller->GetPopup<Lurkwood::UI::LevelSelectPopup>();
        engine->Step(1.0f / 60);
        ui->BuildDrawList();  // every glyph rasterised once
    }
    ~LevelListScreen() {
        ui.reset();
        engine.reset();
        Vantoril::AdsSystem::Ads::Reset();
        ServiceLocator::Clear();
        Vantoril::Observer::EventDispatcher::RemoveAllListeners();
        catalogue.reset();
        Vantoril::DataStorage::GameData::ResetStorage();
        Platform::DataDirectory::ClearOverride();
        Platform::Screen::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<Platform::UiSystem> ui;
    std::unique_ptr<Platform::TemplateLibrary> templates;
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    Lurkwood::UI::PopupController* controller = nullptr;
    Lurkwood::UI::LevelSelectPopup* popup = nullptr;
    std::filesystem::path data;
};

// Keeps the list gliding between its ends, as a player flicking through it.
void Glide(Platform::ScrollRect& scroll) {
    if (scroll.Velocity().y == 0)
        scroll.SetVelocity({0, scroll.VerticalNormalizedPosition() > 0.5f ? 1500.0f : -1500.0f});
}

void BM_LevelListFrame(benchmark::State& state) {
    LevelListScreen screen;
    Platform::ScrollRect& scroll = *screen.popup->scrollRect;
    scroll.SetVelocity({0, 1500});
    Platform::UiMesh mesh;
    float y = 600;
    std::size_t quads = 0;
    for (auto _ : state) {
        screen.engine->Step(1.0f / 60);
        benchmark::DoNotOptimize(screen.ui->Raycast({540, y}));
        const Platform::UiDrawList& list = screen.ui->BuildDrawList();
        Platform::BuildUiMesh(list, mesh);
        quads = list.quads.size();
        y = y > 1800 ? 600 : y + 7;
        Glide(scroll);
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["buttons"] = static_cast<double>(screen.catalogue->LevelData().size());
}
BENCHMARK(BM_LevelListFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelListWindowFrame(benchmark::State& state, bool passes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        Platform::Window window(Platform::WindowOptions::Offscreen("bench", 1280, 720));
        Platform::Renderer renderer(Platform::Renderer::ForWindow(window));
        auto* gl = dynamic_cast<Platform::GlRenderBackend*>(&renderer.Backend());
        if (passes && gl) gl->SetPassTiming(true);
        Bench::PassSums sums;
        LevelListScreen screen(true);
        Platform::ScrollRect& scroll = *screen.popup->scrollRect;
        scroll.SetVelocity({0, 1500});
        float y = 200;
        for (auto _ : state) {
            screen.engine->Step(1.0f / 60);
            benchmark::DoNotOptimize(screen.ui->Raycast({640, y}));
            renderer.Render(*screen.engine);
            if (passes && gl) {
                renderer.Backend().Finish();
                sums.Add(gl->LastPassTimes());
                sums.TimeSwap([&] {
                    window.Present();
                    renderer.Backend().Finish();
                });
            } else {
                window.Present();
                renderer.Backend().Finish();
            }
            y = y > 600 ? 200 : y + 3;
            Glide(scroll);
        }
        if (passes) sums.Report(state);
        state.counters["triangles"] =
            static_cast<double>(renderer.LastList().ui.mesh.indices.size() / 3);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK_CAPTURE(BM_LevelListWindowFrame, whole, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LevelListWindowFrame, passes, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
