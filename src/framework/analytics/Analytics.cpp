/*
 * Fans each report out to a list of providers and turns their separate ready reports into one
 * completion. The list and the bookkeeping for that completion sit in one shared state; Initialize
 * fills it and starts the providers, whose reports are counted on whatever thread they come from
 * until the last one hands the callback over. An event logged before Initialize creates the
 * providers itself.
 */
#include "framework/analytics/Analytics.hpp"

#include <atomic>
#include <mutex>
#include <utility>

#include "framework/analytics/AppEventsAnalytics.hpp"
#include "framework/analytics/AttributionAnalytics.hpp"
#include "framework/analytics/SocialAnalytics.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/scene/Engine.hpp"

namespace Vantoril::AnalyticsSystem {

namespace {

std::vector<std::unique_ptr<IAnalytics>> DefaultProviders() {
    std::vector<std::unique_ptr<IAnalytics>> providers;
    providers.push_back(std::make_unique<AttributionAnalytics>());
    providers.push_back(std::make_unique<AppEventsAnalytics>());
    providers.push_back(std::make_unique<SocialAnalytics>());
    return providers;
}

// Members are destroyed in reverse order: the providers (and the threads of
// their services) go before the state their completions touch.
struct State {
    std::atomic<std::int32_t> initializedCount{0};
    std::atomic<std::size_t> providerCount{0};
    std::atomic<GameCore::MainThreadRunner*> mainThread{nullptr};
    std::mutex completionMutex;
    // Guarded by completionMutex; the atomics above are used without it from the providers'
    // threads.
    std::function<void()> onInitialized;
    // Empty until first use, so a reset back to this build's providers costs nothing.
    std::vector<std::unique_ptr<IAnalytics>> providers;
    // True while the default providers are still to be built; Reset sets it again when given none.
    bool defaultsPending = true;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

std::vector<std::unique_ptr<IAnalytics>>& Analytics::Providers() {
    auto& state = Shared();
    if (state.defaultsPending) {
        state.defaultsPending = false;
        state.providers = DefaultProviders();
    }
    return state.providers;
}

void Analytics::Reset(std::vector<std::unique_ptr<IAnalytics>> providers) {
    auto& state = Shared();
    // Done first, so a report that still arrives while the old providers stop cannot disturb the
    // values reset below.
    state.providers.clear();  // their services' threads stop here
    state.defaultsPending = providers.empty();
    state.providers = std::move(providers);
    state.mainThread = nullptr;
    state.initializedCount = 0;
    std::lock_guard guard(state.completionMutex);
    state.onInitialized = nullptr;
}

void Analytics::Initialize(std::function<void()> onCompleted) {
    auto& state = Shared();
    // Taken here, on the main thread: the providers report from elsewhere.
    state.mainThread =
        Platform::Engine::Current() ? GameCore::MainThreadRunner::Instance() : nullptr;
    {
        std::lock_guard guard(state.completionMutex);
        state.onInitialized = std::move(onCompleted);
    }
    auto& providers = Providers();
    state.providerCount = providers.size();
    state.initializedCount = 0;
    // Comes last because a provider may report from inside this call, as the attribution one does:
    // the callback, the total and the zeroed count must be in place by then.
    for (auto& provider : providers) provider->Initialize([] { OnProviderInitialized(); });
}

void Analytics::OnProviderInitialized() {
    auto& state = Shared();
    // One atomic step, so exactly one report sees the count reach the total
    // however the providers' threads interleave.
    const auto count = static_cast<std::size_t>(++state.initializedCount);
    // With three providers the reports see 1, 2 and 3, and only the third goes on.
    if (count < state.providerCount.load()) return;
    DebugUtils::Vantlog::Log("Analytics initialized!");
    std::function<void()> completion;
    {
        std::lock_guard guard(state.completionMutex);
        // Taken out under the lock but run after its release, so a completion may call Initialize,
        // which takes the same mutex; the null left behind keeps it from running twice.
        completion = std::exchange(state.onInitialized, nullptr);
    }
    if (!completion) return;
    if (auto* runner = state.mainThread.load())
        runner->Enqueue(std::move(completion));
    else
        completion();
}

void Analytics::LogEvent(const std::string& eventName, const Param& param) {
    ForEach([&](IAnalytics& p) { p.LogEvent(eventName, param); });
}

// The table's further columns fall into the variadic part and are dropped: the facade needs only
// the member name and, for numbered moments, the argument name.
#define VANTORIL_PLAIN_MOMENT_CALL(member, ...)           \
    void Analytics::member(const Param& param) {          \
        ForEach([&](IAnalytics& p) { p.member(param); }); \
    }
#define VANTORIL_NUMBERED_MOMENT_CALL(member, number, ...)            \
    void Analytics::member(std::int32_t number, const Param& param) { \
        ForEach([&](IAnalytics& p) { p.member(number, param); });     \
    }
VANTORIL_ANALYTICS_MOMENTS(VANTORIL_PLAIN_MOMENT_CALL, VANTORIL_NUMBERED_MOMENT_CALL)
#undef VANTORIL_PLAIN_MOMENT_CALL
#undef VANTORIL_NUMBERED_MOMENT_CALL

}  // namespace Vantoril::AnalyticsSystem
