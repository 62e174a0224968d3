/*
 * Runs banner, interstitial and rewarded ads over one mediation adapter, with their data in a
 * single static State. An interstitial or rewarded request stores its parameters, reports to
 * analytics and then calls the adapter. Events come back the other way: a listener queues a
 * handler through Post, and AdsHandlers does the work on the main thread, such as reloading after
 * a close or retrying a failed load with a growing delay. LoadAll must have run before events are
 * handled, and Reset makes work queued for an earlier adapter lapse.
 */
#include "framework/ads/Ads.hpp"

#include <algorithm>
#include <atomic>
#include <string>

#include "framework/ads/NetworkMediation.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/core/Delay.hpp"
#include "framework/core/DictionaryExtension.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/types/SaturatingAdd.hpp"
#include "platform/time/Time.hpp"

namespace Vantoril::AdsSystem {

using AnalyticsSystem::Analytics;
using DebugUtils::Vantlog;
using Observer::EventDispatcher;
using Observer::EventType;

namespace {

// Apart from the two atomics nothing here is locked, so the other fields belong to the main
// thread; code on an adapter's thread must go through Post to reach them.
struct State {
    // Written on the main thread, read by the adapter's threads.
    std::atomic<GameCore::MainThreadRunner*> mainThread{nullptr};
    // Bumped by Reset: queued handlers and retries of an earlier adapter lapse.
    std::atomic<std::uint64_t> generation{0};

    // Becomes true in ShowBanner and false in Reset.
    bool bannerShowing = false;
    // The wait before the latest banner retry, carried from one failure to the next so that
    // RetryLater can lengthen it; Reset sets it back to zero.
    float bannerDelayTime = 0;
    float showInterval = Ads::DefaultShowInterval;
    std::int32_t minLevel = Ads::DefaultMinLevel;
    float interstitialDelayTime = 0;
    // Game time at which the pause between interstitials last began. It is set when a full-screen
    // ad closes, not when it is requested.
    float lastTimeShow = 0;
    Ads::Param interstitialLoadParam;
    Ads::Param interstitialShowParam;
    // Both callbacks belong to the latest ShowRewarded. Each is taken out of its field before it
    // is called, so it runs at most once.
    std::function<void()> onRewardedCompleted;
    std::function<void()> onRewardedClosed;
    float rewardedDelayTime = 0;
    Ads::Param rewardLoadParam;
    Ads::Param rewardShowParam;
    // From an opening of ours to its close: a show refused meanwhile must
    // not announce a close while this ad is still on screen.
    bool fullScreenUp = false;

    // Last, so it is destroyed first: its threads stop before the state goes.
    std::unique_ptr<IMediation> mediation;
};

// The address of this one object also serves as the owner of the adapter listeners, which is how
// LoadAll finds and removes them.
State& Shared() {
    static State state;
    return state;
}

// What a listener does on the adapter's thread: queue the handler for the
// main thread, and nothing else.
void Post(std::function<void()> handler) {
    auto& state = Shared();
    auto* runner = state.mainThread.load();
    if (!runner) return;  // no LoadAll yet, so nobody listens
    // The number is read when the event arrives and compared when the handler runs. An event
    // queued under generation 3 is dropped if Reset has moved on to 4 in the meantime.
    const auto generation = state.generation.load();
    runner->Enqueue([generation, handler = std::move(handler)] {
        if (generation == Shared().generation.load()) handler();
    });
}

// The error text lands in a copy: the stored dictionary stays as the caller made it.
Ads::Param WithError(const Ads::Param& param, const std::string& error) {
    // When there is no copy to write to, the null goes on to analytics without the error text.
    auto copy = Utils::DictionaryExtension::Clone(param);
    if (copy) copy->Set("error", error);
    return copy;
}

// A refused show announced AdsShowing with its request; it is closed here
// unless an ad of ours is up, whose own close will announce it.
void CloseRefusedShow() {
    if (!Shared().fullScreenUp) EventDispatcher::Dispatch(EventType::AdsClosed);
}

// Grows the delay by one step up to its cap and calls reload after that many
// seconds of real time, on the persistent runner, so the wait goes on while
// the time scale is changed and across scene loads.
void RetryLater(float& delay, float maximum, const char* label, std::function<void()> reload) {
    // The step is added before the wait, so even the first retry is delayed. If the step were 5
    // and the cap 12, the waits would be 5, 10, 12 and 12 again. The reference is to a field of
    // State, which is what makes the growth last between calls.
    delay = std::min(delay + Ads::RetryDelayStep, maximum);
    Vantlog::Log(label, delay);
    // Without this check a retry begun for one adapter would start a load on the adapter that
    // replaced it.
    const auto generation = Shared().generation.load();
    Utils::Delay(*GameCore::Runner::Instance(), delay, true,
                 [generation, reload = std::move(reload)] {
                     if (generation == Shared().generation.load()) reload();
                 });
}

}  // namespace

// The handlers of the adapter's events; they run on the main thread.
struct AdsHandlers {
    // A loaded banner is shown at once; no caller has to ask for it.
    static void OnBannerLoaded() {
        Vantlog::Log("OnBannerLoaded");
        Ads::ShowBanner();
    }
    static void OnBannerFailedToLoad() {
        Vantlog::Log("OnBannerFailedToLoad");
        RetryLater(Shared().bannerDelayTime, Ads::MaxBannerDelayTime, "DelayLoadBanner",
                   [] { Ads::LoadBanner(); });
    }
    static void OnBannerOpening() { Vantlog::Log("OnBannerOpening"); }
    static void OnBannerClosed() { Vantlog::Log("OnBannerClosed"); }
    static void OnBannerLeavingApplication() { Vantlog::Log("OnBannerLeavingApplication"); }

    static void OnInterstitialLoaded() {
        Vantlog::Log("OnInterstitialLoaded");
        Analytics::OnInterstitialLoaded(Shared().interstitialLoadParam);
    }
    static void OnInterstitialFailedToLoad(const std::string& error) {
        // The retry keeps the parameters of the load that failed, even if another request replaces
        // the shared ones during the wait.
        const auto d = Shared().interstitialLoadParam;
        Vantlog::Log("OnInterstitialFailedToLoad");
        Analytics::OnInterstitialFailedToLoad(WithError(d, error));
        RetryLater(Shared().interstitialDelayTime, Ads::MaxInterstitialDelayTime,
                   "DelayLoadInterstitial", [d] { Ads::LoadInterstitial(d); });
    }
    static void OnInterstitialOpening() {
        // Set on the real opening rather than on the request, so a request that is refused never
        // counts as an ad on screen.
        Shared().fullScreenUp = true;
        Vantlog::Log("OnInterstitialOpening");
        Analytics::OnInterstitialOpening(Shared().interstitialShowParam);
    }
    static void OnInterstitialFailedToShow(const std::string& error) {
        Vantlog::Log("OnInterstitialFailedToShow");
        Analytics::OnInterstitialFailedToShow(WithError(Shared().interstitialShowParam, error));
        // Without a close the sound would stay muted until some later ad closes.
        CloseRefusedShow();
    }
    static void OnInterstitialClicked() {
        Vantlog::Log("OnInterstitialClicked");
        Analytics::OnInterstitialClicked(Shared().interstitialShowParam);
    }
    static void OnInterstitialClosed() {
        // Taken before the dispatch, because a listener to AdsClosed could request another show
        // and replace the shared parameters; the report and reload below are for the ad that
        // closed.
        const auto d = Shared().interstitialShowParam;
        // Cleared before the listeners run, so the closed ad no longer counts as up in anything
        // they start.
        Shared().fullScreenUp = false;
        EventDispatcher::Dispatch(EventType::AdsClosed);
        Vantlog::Log("OnInterstitialClosed");
        Analytics::OnInterstitialClosed(d);
        // The pause is counted from the close, so time spent watching the ad does not shorten it.
        Ads::ResetInterstitialInterval();
        Ads::LoadInterstitial(d);
    }
    static void OnInterstitialLeavingApplication() {
        Vantlog::Log("OnInterstitialLeavingApplication");
        Analytics::OnInterstitialLeavingApplication(Shared().interstitialShowParam);
    }

    static void OnRewardedLoaded() {
        Vantlog::Log("OnRewardedLoaded");
        Analytics::OnRewardedLoaded(Shared().rewardLoadParam);
    }
    static void OnRewardedFailedToLoad(const std::string& error) {
        const auto d = Shared().rewardLoadParam;
        Vantlog::Log("OnRewardedFailedToLoad", error);
        Analytics::OnRewardedFailedToLoad(WithError(d, error));
        RetryLater(Shared().rewardedDelayTime, Ads::MaxRewardedDelayTime, "DelayLoadRewarded",
                   [d] { Ads::LoadRewarded(d); });
    }
    static void OnRewardedOpening() {
        Shared().fullScreenUp = true;
        Vantlog::Log("OnRewardedOpening");
        Analytics::OnRewardedOpening(Shared().rewardShowParam);
    }
    static void OnRewardedFailedToShow(const std::string& error) {
        // Kept for the reload below, since listeners to the close event may start another show
        // first.
        const auto d = Shared().rewardShowParam;
        Vantlog::Log("OnRewardedFailedToShow");
        Analytics::OnRewardedFailedToShow(WithError(d, error));
        // As for interstitials: the AdsShowing of the request needs its close.
        CloseRefusedShow();
        Ads::LoadRewarded(d);
    }
    static void OnRewardedClicked() {
        Vantlog::Log("OnRewardedClicked");
        Analytics::OnRewardedClicked(Shared().rewardShowParam);
    }
    static void OnRewardedUserEarnedReward() {
        Vantlog::Log("OnRewardedUserEarnedReward");
        Analytics::OnRewardedUserEarnedReward(Shared().rewardShowParam);
        // Emptying the field before the call means a repeated reward event pays nothing more, and
        // a callback that starts another rewarded show does not have its new callback wiped
        // afterwards.
        auto completed = std::exchange(Shared().onRewardedCompleted, nullptr);
        if (completed) completed();
    }
    static void OnRewardedClosed() {
        // Copied early for the same reason as with interstitials; here the closed callback may
        // also start a new show.
        const auto d = Shared().rewardShowParam;
        Shared().fullScreenUp = false;
        EventDispatcher::Dispatch(EventType::AdsClosed);
        Vantlog::Log("OnRewardedClosed");
        Analytics::OnRewardedClosed(d);
        // The reward callback stays: a reward reported after the close still counts.
        auto closed = std::exchange(Shared().onRewardedClosed, nullptr);
        // Runs after AdsClosed has been dispatched, so listeners to that event have already
        // reacted when the caller's code continues.
        if (closed) closed();
        // A rewarded ad restarts the interstitial pause too, so an interstitial does not follow
        // straight after it.
        Ads::ResetInterstitialInterval();
        Ads::LoadRewarded(d);
    }
};

namespace {

// The handler is a template argument, so the listener captures nothing. When the event fires it
// only calls Post; the handler itself runs later from the main thread's queue.
template <void (*Handler)()>
Platform::Listener<> Queued(const char* tag) {
    return {&Shared(), tag, [] { Post(Handler); }};
}

// The error text is taken now, on the adapter's thread.
template <void (*Handler)(const std::string&)>
Platform::Listener<const std::string&> QueuedWithError(const char* tag) {
    // The string is captured by value because the reference need not outlive the adapter's call,
    // while the handler runs later.
    return {&Shared(), tag, [](const std::string& error) { Post([error] { Handler(error); }); }};
}

}  // namespace

bool Ads::BannerShowing() {
    return Shared().bannerShowing;
}
float Ads::ShowInterval() {
    return Shared().showInterval;
}
// Stored without a range check. With 0, the timer condition holds as soon as game time has not
// gone back behind the last reset.
void Ads::SetShowInterval(float seconds) {
    Shared().showInterval = seconds;
}
std::int32_t Ads::MinLevel() {
    return Shared().minLevel;
}
void Ads::SetMinLevel(std::int32_t level) {
    Shared().minLevel = level;
}

// Creates a NetworkMediation on first use, unless Reset has installed another adapter. After a
// Reset with null, the next call here creates one again. The check takes no lock, so call it from
// one thread only.
IMediation& Ads::Mediation() {
    auto& state = Shared();
    if (!state.mediation) state.mediation = std::make_unique<NetworkMediation>();
    return *state.mediation;
}

// May return null: unlike Mediation, asking here does not create an adapter.
IMediation* Ads::ExistingMediation() {
    return Shared().mediation.get();
}

void Ads::Reset(std::unique_ptr<IMediation> adapter) {
    auto& state = Shared();
    state.mediation.reset();  // stops the old adapter's threads before anything else changes
    // Must follow the destruction above: an old adapter still running after the increment could
    // queue handlers under the new number, and they would pass the check in Post.
    ++state.generation;
    // Until the next LoadAll sets a runner, Post drops what it is given.
    state.mainThread = nullptr;
    state.bannerShowing = false;
    state.bannerDelayTime = 0;
    state.showInterval = DefaultShowInterval;
    state.minLevel = DefaultMinLevel;
    state.interstitialDelayTime = 0;
    state.lastTimeShow = 0;
    state.interstitialLoadParam = nullptr;
    state.interstitialShowParam = nullptr;
    state.onRewardedCompleted = nullptr;
    state.onRewardedClosed = nullptr;
    state.rewardedDelayTime = 0;
    state.rewardLoadParam = nullptr;
    state.rewardShowParam = nullptr;
    state.fullScreenUp = false;
    // Installed last, over cleared state. It has none of the listeners of this class until LoadAll
    // attaches them.
    state.mediation = std::move(adapter);
}

void Ads::Initialize(std::function<void()> onCompleted) {
    Vantlog::Log("Initialize");
    // The callback goes straight to the adapter and not through Post, so nothing here moves it to
    // the main thread. No listeners are attached at this point either.
    Mediation().Initialize(std::move(onCompleted));
}

// Attaches the listeners and starts the first load of each kind of ad. The interstitial and
// rewarded loads get the same parameters, and later reloads are started by the handlers.
void Ads::LoadAll(const Param& param) {
    auto& state = Shared();
    auto& mediation = Mediation();
    // Taken here, on the main thread, for the listeners on the adapter's threads.
    state.mainThread = GameCore::MainThreadRunner::Instance();
    // A second call must not double every handler.
    mediation.RemoveListenersOf(&state);

    mediation.OnBannerLoaded += Queued<&AdsHandlers::OnBannerLoaded>("OnBannerLoaded");
    mediation.OnBannerFailedToLoad += Platform::Listener<const std::string&>(
        &state, "OnBannerFailedToLoad",
        [](const std::string&) { Post(&AdsHandlers::OnBannerFailedToLoad); });
    mediation.OnBannerOpening += Queued<&AdsHandlers::OnBannerOpening>("OnBannerOpening");
    mediation.OnBannerClosed += Queued<&AdsHandlers::OnBannerClosed>("OnBannerClosed");
    mediation.OnBannerLeavingApplication +=
        Queued<&AdsHandlers::OnBannerLeavingApplication>("OnBannerLeavingApplication");
    // Each kind's load comes after its listeners, since an adapter that answers quickly would
    // otherwise report to nobody.
    LoadBanner();

    mediation.OnInterstitialLoaded +=
        Queued<&AdsHandlers::OnInterstitialLoaded>("OnInterstitialLoaded");
    mediation.OnInterstitialFailedToLoad +=
        QueuedWithError<&AdsHandlers::OnInterstitialFailedToLoad>("OnInterstitialFailedToLoad");
    mediation.OnInterstitialOpening +=
        Queued<&AdsHandlers::OnInterstitialOpening>("OnInterstitialOpening");
    mediation.OnInterstitialFailedToShow +=
        QueuedWithError<&AdsHandlers::OnInterstitialFailedToShow>("OnInterstitialFailedToShow");
    mediation.OnInterstitialClicked +=
        Queued<&AdsHandlers::OnInterstitialClicked>("OnInterstitialClicked");
    mediation.OnInterstitialClosed +=
        Queued<&AdsHandlers::OnInterstitialClosed>("OnInterstitialClosed");
    mediation.OnInterstitialLeavingApplication +=
        Queued<&AdsHandlers::OnInterstitialLeavingApplication>("OnInterstitialLeavingApplication");
    LoadInterstitial(param);

    mediation.OnRewardedLoaded += Queued<&AdsHandlers::OnRewardedLoaded>("OnRewardedLoaded");
    mediation.OnRewardedFailedToLoad +=
        QueuedWithError<&AdsHandlers::OnRewardedFailedToLoad>("OnRewardedFailedToLoad");
    mediation.OnRewardedOpening += Queued<&AdsHandlers::OnRewardedOpening>("OnRewardedOpening");
    mediation.OnRewardedFailedToShow +=
        QueuedWithError<&AdsHandlers::OnRewardedFailedToShow>("OnRewardedFailedToShow");
    mediation.OnRewardedClicked += Queued<&AdsHandlers::OnRewardedClicked>("OnRewardedClicked");
    mediation.OnRewardedUserEarnedReward +=
        Queued<&AdsHandlers::OnRewardedUserEarnedReward>("OnRewardedUserEarnedReward");
    mediation.OnRewardedClosed += Queued<&AdsHandlers::OnRewardedClosed>("OnRewardedClosed");
    LoadRewarded(param);
}

void Ads::LoadBanner() {
    Vantlog::Log("LoadBanner");
    Mediation().LoadBanner(BannerPos);
}

void Ads::ShowBanner() {
    Vantlog::Log("ShowBanner");
    Mediation().ShowBanner();
    // Records that a show was requested; the adapter's opening event does not change it.
    Shared().bannerShowing = true;
}

void Ads::LoadInterstitial(const Param& param) {
    Vantlog::Log("LoadInterstitial");
    // Stored before the adapter is called, because the handlers for a loaded or failed ad report
    // with these parameters.
    Shared().interstitialLoadParam = param;
    Analytics::OnLoadInterstitial(param);
    Mediation().LoadInterstitial();
}

void Ads::LoadRewarded(const Param& param) {
    Vantlog::Log("LoadRewarded");
    Shared().rewardLoadParam = param;
    Analytics::OnLoadRewarded(param);
    Mediation().LoadRewarded();
}

void Ads::ResetInterstitialInterval() {
    Shared().lastTimeShow = static_cast<float>(Platform::Time::GameTime());
}

// Says whether an interstitial may be shown now, checking the level, then the pause, then the
// adapter. The adapter is asked first in any case, so analytics learns of its answer even when the
// level or the pause forbids the ad.
bool Ads::IsInterstitialAvailable(std::int32_t level, const Param& param) {
    const auto& state = Shared();
    Analytics::OnCheckInterstitialAvailable(param);
    const bool ready = Mediation().IsInterstitialAvailable();
    if (ready)
        Analytics::OnCheckInterstitialAvailableAvailable(param);
    else
        Analytics::OnCheckInterstitialAvailableUnavailable(param);

    // Only the first unmet condition is reported. With a minimum level of 5, level 3 is refused
    // and level 4 passes, as the limit is 5 - 1. With an interval of 30 and a last reset at 100,
    // time 129 is refused and 130 passes.
    const char* reason = nullptr;
    // In 64 bits: a remote MinLevel may be any 32-bit value.
    if (static_cast<std::int64_t>(level) < static_cast<std::int64_t>(state.minLevel) - 1)
        reason = kLevelConditionNotMet;
    else if (static_cast<float>(Platform::Time::GameTime()) - state.lastTimeShow <
             state.showInterval)
        reason = kTimerConditionNotMet;
    else if (ready)
        return true;
    else
        reason = kInterstitialUnavailable;

    // This writes into the caller's own dictionary, before the report so that the reason goes with
    // it. Without a dictionary the refusal is reported with no reason.
    if (param) param->Set("reason", std::string(reason));
    Analytics::OnCheckInterstitialAvailableCanceled(param);
    return false;
}

// Does not check availability itself; callers ask IsInterstitialAvailable first if they want the
// level and pause respected. The AdsShowing sent here is matched by an AdsClosed from the close or
// refusal handler.
void Ads::ShowInterstitial(const Param& param) {
    EventDispatcher::Dispatch(EventType::AdsShowing);
    Vantlog::Log("ShowInterstitial");
    Shared().interstitialShowParam = param;
    const std::int32_t count =
        DataType::SaturatingAdd(DataStorage::GameData::InterstitialCount(), 1);
    // Saved before the adapter is called, so the count is of requests and includes shows that are
    // later refused.
    DataStorage::GameData::SetInterstitialCount(count);
    Analytics::OnShowInterstitial(count, param);
    Mediation().ShowInterstitial();
}

// Depends on the adapter alone: the minimum level and the pause between interstitials do not apply
// to rewarded ads.
bool Ads::IsRewardedAvailable(const Param& param) {
    Vantlog::Log("IsRewardedAvailable");
    Analytics::OnCheckRewardedAvailable(param);
    if (Mediation().IsRewardedAvailable()) {
        Analytics::OnCheckRewardedAvailableAvailable(param);
        return true;
    }
    Analytics::OnCheckRewardedAvailableUnavailable(param);
    return false;
}

void Ads::ShowRewarded(const Param& param, std::function<void()> onCompleted,
                       std::function<void()> onClosed) {
    auto& state = Shared();
    EventDispatcher::Dispatch(EventType::AdsShowing);
    Vantlog::Log("ShowRewarded");
    state.rewardShowParam = param;
    const std::int32_t count = DataType::SaturatingAdd(DataStorage::GameData::RewardedCount(), 1);
    DataStorage::GameData::SetRewardedCount(count);
    Analytics::OnShowRewarded(count, param);
    // Set before the adapter is called, so its events find them. They replace those of the
    // previous show, so a reward still unreported from that show can no longer reach its own
    // callback.
    state.onRewardedCompleted = std::move(onCompleted);
    state.onRewardedClosed = std::move(onClosed);
    Mediation().ShowRewarded();
}

}  // namespace Vantoril::AdsSystem
