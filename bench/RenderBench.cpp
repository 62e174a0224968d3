// Drawing on the software renderer (Mesa's llvmpipe through SDL's offscreen
// driver): one frame of the largest shipped level at 1280 x 720, the
// whole frame waited for, and the peak memory of the process meanwhile.
// The figure for a 2-core machine: LP_NUM_THREADS=2 taskset -c 0,1 ...
//   lurkwood_bench --benchmark_filter=Render
// The passes variant waits at every pass boundary and reports each pass's
// share in milliseconds per frame (its total is a little above the plain
// frame's, which lets passes overlap), and the swap into the window. The
// scale variants draw the scene at that share of each side, stretched to
// the window; the level-list ones open the level list over the level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "PassSums.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/session/LevelRun.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/render/Window.hpp"

namespace {

// The process's peak resident memory, in MB (VmHWM).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

struct Setup {
    bool passes = false;
    Platform::RenderQuality quality = Platform::RenderQuality::Automatic;
    float scale = 1;
    bool dev = false;
    bool levelList = false;  // the level list opened over the level
};

void ShowLevelList() {
    Vantoril::GameCore::ServiceLocator::Get<Lurkwood::UI::UIController>()
        ->GetPopupController()
        ->Show<Lurkwood::UI::LevelSelectPopup>(true,
                                               Vantoril::UI::Popups::ShowAction::DismissCurrent);
}

void BM_RenderLargestLevel(benchmark::State& state, Setup setup) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform::Log::SetConsoleEnabled(false);
    Lurkwood::RegisterGameComponents();
    const auto data = std::filesystem::temp_directory_path() / "lurkwood-render-bench";
    std::filesystem::remove_all(data);
    try {
        Platform::Window window(Platform::WindowOptions::Offscreen("bench", 1280, 720));
        Platform::Renderer renderer(Platform::Renderer::ForWindow(window, setup.quality));
        renderer.SetRenderScale(Platform::RenderScale::Fixed(setup.scale));
        renderer.SetDevelopmentView(setup.dev);
        Lurkwood::Render::LevelPicture picture(renderer);
        Lurkwood::Session::RunOptions options;
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.dataDir = data;
        options.levelId = "2-03";
        options.realAnalytics = false;
        options.script = Lurkwood::Session::InputScript::Parse(
            nlohmann::json::parse(R"({"events": [{"t": 0.0, "joystick": [0, 1]},
                                                 {"t": 1.5, "joystick": [0, 0]}]})"),
            "bench script");
        int frame = 0;
        if (setup.levelList)
            options.onFrame = [&](const Lurkwood::Session::FrameTiming&) {
                if (++frame == 30) ShowLevelList();
            };
        auto* gl = dynamic_cast<Platform::GlRenderBackend*>(&renderer.Backend());
        const bool passes = setup.passes && gl;
        if (passes) gl->SetPassTiming(true);
        if (gl) state.SetLabel(Platform::RenderQualityName(gl->Tier().quality));
        Bench::PassSums sums;
        picture.Shoot(options, 2.0, [&](Platform::Engine& engine) {
            for (auto _ : state) {
                renderer.Render(engine);
                renderer.Backend().Finish();
                if (!passes) continue;
                sums.Add(gl->LastPassTimes());
                sums.TimeSwap([&] {
                    window.Present();
                    renderer.Backend().Finish();
                });
            }
            if (passes) sums.Report(state);
            state.counters["draws"] = static_cast<double>(renderer.LastList().meshes.size());
        });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["peak_MB"] = PeakMegabytes();
    Platform::Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(data);
}

using Platform::RenderQuality;

// The tier the machine's renderer gets at full scale and at the scales an
// automatic one steps through, and the multisampled tier GPUs get.
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720, Setup{})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_scale_0.875, Setup{.scale = 0.875f})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_scale_0.75, Setup{.scale = 0.75f})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_scale_0.625, Setup{.scale = 0.625f})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_scale_0.5, Setup{.scale = 0.5f})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_high, Setup{.quality = RenderQuality::High})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_dev_view, Setup{.dev = true})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_passes, Setup{.passes = true})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_passes_scale_0.5,
                  Setup{.passes = true, .scale = 0.5f})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_passes_high,
                  Setup{.passes = true, .quality = RenderQuality::High})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// What a player who opens the level list in the middle of the level sees:
// the list over the level, which goes on behind it.
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_level_list, Setup{.levelList = true})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_level_list_scale_0.5,
                  Setup{.scale = 0.5f, .levelList = true})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_level_list_passes_scale_0.5,
                  Setup{.passes = true, .scale = 0.5f, .levelList = true})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
