// Drawing on the software renderer (Mesa's llvmpipe through SDL's offscreen
// driver): one frame of the largest shipped level at 1280 x 720, the
// whole frame waited for, and the peak memory of the process meanwhile.
// The figure for a 2-core machine: LP_NUM_THREADS=2 taskset -c 0,1 ...
//   lurkwood_bench --benchmark_filter=Render
// The passes variant waits at every pass boundary and reports each pass's
// share in milliseconds per frame (its total is a little above the plain
// frame's, which lets passes overlap), and the swap into the window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "PassSums.hpp"
#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/session/LevelRun.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/GlRenderBackend.hpp"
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

void BM_RenderLargestLevel(benchmark::State& state, int width, int height, bool dev, bool passes,
                           Platform::RenderQuality quality) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform::Log::SetConsoleEnabled(false);
    Lurkwood::RegisterGameComponents();
    const auto data = std::filesystem::temp_directory_path() / "lurkwood-render-bench";
    std::filesystem::remove_all(data);
    try {
        Platform::Window window(Platform::WindowOptions::Offscreen("bench", width, height));
        Platform::Renderer renderer(Platform::Renderer::ForWindow(window, quality));
        renderer.SetDevelopmentView(dev);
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
        auto* gl = dynamic_cast<Platform::GlRenderBackend*>(&renderer.Backend());
        if (passes && gl) gl->SetPassTiming(true);
        if (gl) state.SetLabel(Platform::RenderQualityName(gl->Tier().quality));
        Bench::PassSums sums;
        picture.Shoot(options, 2.0, [&](Platform::Engine& engine) {
            for (auto _ : state) {
                renderer.Render(engine);
                renderer.Backend().Finish();
                if (!passes || !gl) continue;
                sums.Add(gl->LastPassTimes());
                const auto start = std::chrono::steady_clock::now();
                window.Present();
                renderer.Backend().Finish();
                sums.swap += std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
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

// The tier the machine's renderer gets, and the multisampled one GPUs get.
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720, 1280, 720, false, false,
                  Platform::RenderQuality::Automatic)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_high, 1280, 720, false, false,
                  Platform::RenderQuality::High)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_dev_view, 1280, 720, true, false,
                  Platform::RenderQuality::Automatic)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_passes, 1280, 720, false, true,
                  Platform::RenderQuality::Automatic)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderLargestLevel, 1280x720_passes_high, 1280, 720, false, true,
                  Platform::RenderQuality::High)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
