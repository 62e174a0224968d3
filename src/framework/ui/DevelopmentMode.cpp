/*
 * Holds one process-wide flag, false until set; relaxed ordering is enough because it guards no
 * other data.
 */
#include "framework/ui/DevelopmentMode.hpp"

#include <atomic>

namespace Vantoril::UI {

namespace {
std::atomic<bool> enabled{false};
}

bool DevelopmentMode::Enabled() {
    return enabled.load(std::memory_order_relaxed);
}

void DevelopmentMode::SetEnabled(bool on) {
    enabled.store(on, std::memory_order_relaxed);
}

}  // namespace Vantoril::UI
