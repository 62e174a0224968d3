#pragma once
// A frame's passes summed over a benchmark's iterations and reported as
// milliseconds per frame, one counter a pass, with the swap into the window.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/render/GlPassTimes.hpp"

namespace Bench {

struct PassSums {
    Platform::GlPassTimes sum;
    double swap = 0;

    void Add(const Platform::GlPassTimes& t) {
        sum.shadow += t.shadow;
        sum.clear += t.clear;
        sum.prepass += t.prepass;
        sum.opaque += t.opaque;
        sum.transparent += t.transparent;
        sum.upscale += t.upscale;
        sum.interface += t.interface;
        sum.present += t.present;
    }
    // Times `present` (the swap and the wait for it to finish) into `swap`.
    template <class Present>
    void TimeSwap(Present&& present) {
        const auto start = std::chrono::steady_clock::now();
        present();
        swap += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    }
    void Report(benchmark::State& state) const {
        const auto perFrame = [](double ms) {
            return benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
        };
        state.counters["shadow_ms"] = perFrame(sum.shadow);
        state.counters["clear_ms"] = perFrame(sum.clear);
        state.counters["prepass_ms"] = perFrame(sum.prepass);
        state.counters["opaque_ms"] = perFrame(sum.opaque);
        state.counters["transparent_ms"] = perFrame(sum.transparent);
        state.counters["upscale_ms"] = perFrame(sum.upscale);
        state.counters["interface_ms"] = perFrame(sum.interface);
        state.counters["resolve_ms"] = perFrame(sum.present);
        state.counters["swap_ms"] = perFrame(swap);
    }
};

}  // namespace Bench
