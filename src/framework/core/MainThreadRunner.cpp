#include "framework/core/MainThreadRunner.hpp"

namespace Vantoril::GameCore {

void MainThreadRunner::Enqueue(std::function<void()> action) {
    std::lock_guard guard(lock);
    queue.push_back(std::move(action));
}

std::size_t MainThreadRunner::Pending() const {
    std::lock_guard guard(lock);
    return queue.size();
}

void MainThreadRunner::Update() {
    std::lock_guard guard(lock);
    if (queue.empty()) return;
    auto action = std::move(queue.front());
    queue.pop_front();
    // A failing action reaches the frame loop, which logs it; the guard lets go.
    if (action) action();
}

}  // namespace Vantoril::GameCore
