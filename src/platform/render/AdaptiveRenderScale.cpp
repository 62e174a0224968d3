/*
 * Turns a stream of frame times into a render scale. Each time goes into a ring that holds frames
 * of the current scale only; once it is full, its median decides between a step down, a step up
 * and staying. A change empties the ring, so the next decision waits for a full set of new frames.
 */
#include "platform/render/AdaptiveRenderScale.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderScale.hpp"

namespace Platform {

namespace {

// The largest step at or below `share`, within the scales allowed.
float StepAtOrBelow(float share) {
    // The small addition keeps a share that rounding left just under a step, such as 0.74999, from
    // dropping to 0.625.
    const float steps = std::floor((share + 1e-4f) / AdaptiveRenderScale::kStep);
    return std::clamp(steps * AdaptiveRenderScale::kStep, RenderScale::kMin, RenderScale::kMax);
}

}  // namespace

AdaptiveRenderScale::AdaptiveRenderScale(Settings settings)
    : settings(settings), growAfter(settings.growAfterFrames) {
    recent.reserve(static_cast<std::size_t>(std::max(settings.judgedFrames, 1)));
}

double AdaptiveRenderScale::Median() const {
    std::vector<double> sorted = recent;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

void AdaptiveRenderScale::Change(float to, double median) {
    lastWasUp = to > scale;
    scale = to;
    decidedOn = median;
    recent.clear();
    next = 0;
    framesAtScale = 0;
}

bool AdaptiveRenderScale::AddFrame(double seconds) {
    const auto judged = static_cast<std::size_t>(std::max(settings.judgedFrames, 1));
    if (recent.size() < judged)
        recent.push_back(seconds);
    else
        recent[next] = seconds;
    // Once the ring is full, this is the slot of the oldest frame.
    next = (next + 1) % judged;
    ++framesAtScale;
    if (recent.size() < judged) return false;

    const double median = Median();
    const double budget = settings.budgetSeconds;
    if (median > budget) {
        if (scale <= RenderScale::kMin) return false;
        // With the default settings, a 25 ms median at scale 1 aims at sqrt(15 / 25) = 0.77, which
        // becomes 0.75.
        const auto aimed =
            static_cast<float>(scale * std::sqrt(budget * settings.aimShare / median));
        const float down = std::min(StepAtOrBelow(aimed), scale - kStep);
        // Back down soon after a step up: that step was one too many.
        if (lastWasUp && framesAtScale < growAfter)
            growAfter = std::min(growAfter * 2, settings.maxGrowAfterFrames);
        Change(std::max(down, RenderScale::kMin), median);
        return true;
    }
    if (scale >= RenderScale::kMax || framesAtScale < growAfter) return false;
    const float up = std::min(scale + kStep, RenderScale::kMax);
    const double ratio = static_cast<double>(up) / scale;
    // From 0.75 to 0.875 the estimate is the median times 1.36, so with the default settings a
    // median above about 9.8 ms stays put.
    if (median * ratio * ratio > budget * settings.growShare) return false;
    Change(up, median);
    return true;
}

}  // namespace Platform
