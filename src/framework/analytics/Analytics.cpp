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
    std::function<void()> onInitialized;
    // Empty until first use, so a reset back to this build's providers costs nothing.
    std::vector<std::unique_ptr<IAnalytics>> providers;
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
    for (auto& provider : providers) provider->Initialize([] { OnProviderInitialized(); });
}

void Analytics::OnProviderInitialized() {
    auto& state = Shared();
    // One atomic step, so exactly one report sees the count reach the total
    // however the providers' threads interleave.
    const auto count = static_cast<std::size_t>(++state.initializedCount);
    if (count < state.providerCount.load()) return;
    DebugUtils::Vantlog::Log("Analytics initialized!");
    std::function<void()> completion;
    {
        std::lock_guard guard(state.completionMutex);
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

void Analytics::OnSkinUnlocked(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnSkinUnlocked(param); });
}

void Analytics::OnStarBonus(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnStarBonus(param); });
}

void Analytics::OnTutorialCompleted(std::int32_t step, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnTutorialCompleted(step, param); });
}

void Analytics::OnTutorialStart(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnTutorialStart(lvl, param); });
}

void Analytics::OnTutorialEnded(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnTutorialEnded(lvl, param); });
}

void Analytics::OnLevelUp(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelUp(lvl, param); });
}

void Analytics::OnLevelStart(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelStart(lvl, param); });
}

void Analytics::OnLevelEnded(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelEnded(lvl, param); });
}

void Analytics::OnLevelFailed(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelFailed(lvl, param); });
}

void Analytics::OnLevelCompleted(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelCompleted(lvl, param); });
}

void Analytics::OnChapterUnlocked(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnChapterUnlocked(param); });
}

void Analytics::OnLevelHint(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelHint(lvl, param); });
}

void Analytics::OnLevelRetry(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelRetry(lvl, param); });
}

void Analytics::OnLevelSkip(std::int32_t lvl, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLevelSkip(lvl, param); });
}

void Analytics::OnCheckRewardedAvailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckRewardedAvailable(param); });
}

void Analytics::OnCheckRewardedAvailableAvailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckRewardedAvailableAvailable(param); });
}

void Analytics::OnCheckRewardedAvailableUnavailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckRewardedAvailableUnavailable(param); });
}

void Analytics::OnLoadRewarded(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLoadRewarded(param); });
}

void Analytics::OnShowRewarded(std::int32_t count, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnShowRewarded(count, param); });
}

void Analytics::OnRewardedLoaded(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedLoaded(param); });
}

void Analytics::OnRewardedFailedToLoad(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedFailedToLoad(param); });
}

void Analytics::OnRewardedOpening(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedOpening(param); });
}

void Analytics::OnRewardedFailedToShow(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedFailedToShow(param); });
}

void Analytics::OnRewardedClicked(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedClicked(param); });
}

void Analytics::OnRewardedUserEarnedReward(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedUserEarnedReward(param); });
}

void Analytics::OnRewardedClosed(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnRewardedClosed(param); });
}

void Analytics::OnCheckInterstitialAvailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckInterstitialAvailable(param); });
}

void Analytics::OnCheckInterstitialAvailableAvailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckInterstitialAvailableAvailable(param); });
}

void Analytics::OnCheckInterstitialAvailableUnavailable(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckInterstitialAvailableUnavailable(param); });
}

void Analytics::OnCheckInterstitialAvailableCanceled(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnCheckInterstitialAvailableCanceled(param); });
}

void Analytics::OnLoadInterstitial(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnLoadInterstitial(param); });
}

void Analytics::OnShowInterstitial(std::int32_t count, const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnShowInterstitial(count, param); });
}

void Analytics::OnInterstitialLoaded(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialLoaded(param); });
}

void Analytics::OnInterstitialFailedToLoad(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialFailedToLoad(param); });
}

void Analytics::OnInterstitialOpening(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialOpening(param); });
}

void Analytics::OnInterstitialFailedToShow(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialFailedToShow(param); });
}

void Analytics::OnInterstitialClicked(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialClicked(param); });
}

void Analytics::OnInterstitialClosed(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialClosed(param); });
}

void Analytics::OnInterstitialLeavingApplication(const Param& param) {
    ForEach([&](IAnalytics& p) { p.OnInterstitialLeavingApplication(param); });
}

}  // namespace Vantoril::AnalyticsSystem
