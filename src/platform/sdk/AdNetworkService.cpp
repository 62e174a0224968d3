/*
 * Plays the part of an advertising network: seeded random draws decide whether a load fills, and a
 * worker reports the outcome through the notifications. Public calls change the state under one
 * mutex and post their reports, which take that mutex again only when they run. Banners,
 * interstitials and rewarded ads each have a loaded flag, while the two full-screen kinds share
 * one slot, so one shows at a time. Initialize must succeed before a load or show can; until then
 * these calls report a failure. Rewarded ads load by themselves, starting from Initialize and
 * again after each close.
 */
#include "platform/sdk/AdNetworkService.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"

namespace Platform {

namespace {

// Exactly nine characters, each a lowercase letter or a digit; an empty key fails on the length.
bool IsWellFormedKey(const std::string& key) {
    if (key.size() != 9) return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

AdError Error(AdErrorCode code, const char* message) {
    return AdError{code, message};
}

}  // namespace

// Multiplying by 3 keeps the streams of neighbouring seeds apart: seed 1 gives 3, 4 and 5, seed 2
// gives 6, 7 and 8.
AdNetworkService::AdNetworkService(AdNetworkSettings settings)
    : settings(settings),
      // Three streams, so the banner's decisions do not shift the others'.
      bannerFills(settings.seed * 3 + 0),
      interstitialFills(settings.seed * 3 + 1),
      rewardedFills(settings.seed * 3 + 2),
      worker("Advertising network") {}

AdNetworkService::~AdNetworkService() = default;

bool AdNetworkService::Fills(std::mt19937_64& stream, double probability) {
    // 53 random bits as a double in [0, 1): the same on every standard library.
    const double draw = static_cast<double>(stream() >> 11) * 0x1.0p-53;
    // The draw stays below 1, so a probability of 1 always fills, and the strict comparison makes
    // 0 never fill.
    return draw < probability;
}

void AdNetworkService::Deliver(const char* what, std::function<void()> raise) {
    DeliverAfter(0.0, what, std::move(raise));
}

// Posts a report to the worker. `what` is kept as a bare pointer until the job runs, so it must
// point to text that lives that long, as the string literals passed here do. The logging flag is
// read when the job runs, so switching it also affects reports already queued.
void AdNetworkService::DeliverAfter(double seconds, const char* what, std::function<void()> raise) {
    worker.PostAfter(seconds, [this, what, raise = std::move(raise)] {
        bool verbose;
        {
            std::lock_guard guard(mutex);
            verbose = debugLogging;
        }
        if (verbose) Log::Info(std::string("Advertising network: ") + what);
        // Raised with the mutex released, because a subscriber may call back into the service,
        // whose methods lock it.
        raise();
    });
}

// The first call with a well-formed key wins. A malformed key leaves the service uninitialised, so
// a later call can still succeed.
void AdNetworkService::Initialize(const std::string& appKey, AdUnits requested) {
    {
        std::lock_guard guard(mutex);
        if (initialized) {
            Log::Warning("Advertising network: already initialised; the second call is ignored");
            return;
        }
        // The key itself never goes to the log.
        if (!IsWellFormedKey(appKey)) {
            Log::Error(
                "Advertising network: the application key is missing or malformed; no ad will "
                "load");
            return;
        }
        initialized = true;
        units = requested;
    }
    Log::Info("Advertising network: initialised");
    // Called after the locked block has ended, since StartRewardedLoad takes the mutex itself.
    if (HasUnit(requested, AdUnits::Rewarded)) StartRewardedLoad();
}

bool AdNetworkService::IsInitialized() const {
    std::lock_guard guard(mutex);
    return initialized;
}

void AdNetworkService::SetNetworkDebugLogging(bool enabled) {
    std::lock_guard guard(mutex);
    debugLogging = enabled;
}

void AdNetworkService::SetApplicationPaused(bool paused) {
    std::lock_guard guard(mutex);
    // Only a resume that follows a banner click reports a dismissal, and clearing the flag keeps a
    // second resume from repeating it.
    if (paused || !bannerScreenUp) return;
    bannerScreenUp = false;
    Deliver("banner screen dismissed", [this] { notifications.BannerScreenDismissed.Raise(); });
}

// The size is ignored. The edge is stored at the request, before the outcome is known.
void AdNetworkService::LoadBanner(AdBannerSize, AdBannerEdge edge) {
    std::lock_guard guard(mutex);
    if (!initialized || !HasUnit(units, AdUnits::Banner)) {
        Deliver("banner failed to load", [this] {
            notifications.BannerLoadFailed.Raise(
                Error(AdErrorCode::NotInitialized, "Banners are not initialised"));
        });
        return;
    }
    bannerEdge = edge;
    // Drawn at the request and not in the job, so the order of LoadBanner calls alone decides
    // which draw each one gets.
    const bool filled = Fills(bannerFills, settings.fillProbability);
    DeliverAfter(
        settings.loadDelaySeconds, filled ? "banner loaded" : "banner failed to load",
        [this, filled] {
            {
                std::lock_guard inner(mutex);
                // Set before the event is raised, so a handler that calls DisplayBanner at once
                // finds the banner loaded.
                bannerLoaded = filled;
            }
            if (filled)
                notifications.BannerLoaded.Raise();
            else
                notifications.BannerLoadFailed.Raise(Error(AdErrorCode::NoFill, "No fill"));
        });
}

void AdNetworkService::DisplayBanner() {
    std::lock_guard guard(mutex);
    // Like the real thing, displaying before a banner has loaded does nothing.
    if (bannerLoaded) bannerDisplayed = true;
}

bool AdNetworkService::IsBannerDisplayed() const {
    std::lock_guard guard(mutex);
    return bannerDisplayed;
}

AdBannerEdge AdNetworkService::BannerEdge() const {
    std::lock_guard guard(mutex);
    return bannerEdge;
}

void AdNetworkService::ClickBanner() {
    std::lock_guard guard(mutex);
    if (!bannerDisplayed) return;
    // Remembered until SetApplicationPaused(false), which turns it into the dismissal report.
    bannerScreenUp = true;
    Deliver("banner clicked", [this] { notifications.BannerClicked.Raise(); });
    Deliver("banner screen presented", [this] { notifications.BannerScreenPresented.Raise(); });
    Deliver("banner left the application", [this] { notifications.BannerLeftApplication.Raise(); });
}

bool AdNetworkService::IsInterstitialReady() {
    std::lock_guard guard(mutex);
    return interstitialReady;
}

// When an interstitial is already kept, no random number is drawn, so repeated requests do not
// shift the outcome of later loads. The report still comes after the usual load delay.
void AdNetworkService::LoadInterstitial() {
    std::lock_guard guard(mutex);
    if (!initialized || !HasUnit(units, AdUnits::Interstitial)) {
        Deliver("interstitial failed to load", [this] {
            notifications.InterstitialLoadFailed.Raise(
                Error(AdErrorCode::NotInitialized, "Interstitials are not initialised"));
        });
        return;
    }
    // One loaded interstitial is kept; asking again reports it again.
    const bool filled = interstitialReady || Fills(interstitialFills, settings.fillProbability);
    DeliverAfter(
        settings.loadDelaySeconds, filled ? "interstitial ready" : "interstitial failed to load",
        [this, filled] {
            if (!filled) {
                notifications.InterstitialLoadFailed.Raise(Error(AdErrorCode::NoFill, "No fill"));
                return;
            }
            {
                std::lock_guard inner(mutex);
                // Goes true before the event, so a handler can show the interstitial straight
                // away.
                interstitialReady = true;
            }
            notifications.InterstitialReady.Raise();
        });
}

void AdNetworkService::ShowInterstitial(const std::string& placement) {
    std::lock_guard guard(mutex);
    AdError refusal;
    if (!initialized)
        refusal = Error(AdErrorCode::NotInitialized, "Interstitials are not initialised");
    else if (fullScreen != FullScreenAdKind::None)
        refusal = Error(AdErrorCode::AlreadyShowing, "Another ad is showing");
    else if (!interstitialReady)
        refusal = Error(AdErrorCode::NotReady, "No interstitial is ready");
    // An empty message stands for "no refusal", so each refusal above needs a text. The checks go
    // from the most basic cause down, and just the first that applies is reported.
    if (!refusal.message.empty()) {
        Deliver("interstitial failed to show",
                [this, refusal] { notifications.InterstitialShowFailed.Raise(refusal); });
        return;
    }
    // Showing uses up the loaded ad; the next one needs another LoadInterstitial.
    interstitialReady = false;
    fullScreen = FullScreenAdKind::Interstitial;
    // The number ties the timed close below to this ad. If ad 4 is closed by hand and ad 5 opens
    // before the timer fires, Close(4) finds 5 and leaves the new ad up.
    const std::uint64_t id = ++fullScreenId;
    fullScreenSince = Clock::now();
    fullScreenPlacement = {placement.empty() ? kDefaultInterstitialPlacement : placement, "", 0};
    Deliver("interstitial opened", [this] { notifications.InterstitialOpened.Raise(); });
    Deliver("interstitial shown", [this] { notifications.InterstitialShown.Raise(); });
    if (settings.autoClose)
        worker.PostAfter(settings.headlessCloseSeconds, [this, id] { Close(id); });
}

bool AdNetworkService::IsRewardedAvailable() {
    std::lock_guard guard(mutex);
    return rewardedAvailable;
}

// Starts a load unless one is running or an ad is already waiting, so at most one of either
// exists. That makes it harmless to call from Initialize, from the retry and after a close alike.
void AdNetworkService::StartRewardedLoad() {
    std::lock_guard guard(mutex);
    if (!initialized || !HasUnit(units, AdUnits::Rewarded) || rewardedLoading || rewardedAvailable)
        return;
    rewardedLoading = true;
    const bool filled = Fills(rewardedFills, settings.fillProbability);
    worker.PostAfter(settings.loadDelaySeconds, [this, filled] {
        {
            std::lock_guard inner(mutex);
            // Must be cleared before the retry below, or StartRewardedLoad would take this load
            // for one still running and return.
            rewardedLoading = false;
            rewardedAvailable = filled;
        }
        // The retry waits for the longer of the two times, so a load delay of zero does not decide
        // the pace of repeated misses.
        if (!filled) {
            // The network keeps trying by itself; nobody is told about a miss.
            worker.PostAfter(std::max(settings.loadDelaySeconds, kMinimumRewardedRetrySeconds),
                             [this] { StartRewardedLoad(); });
            return;
        }
        Deliver("rewarded availability changed: true",
                [this] { notifications.RewardedAvailabilityChanged.Raise(true); });
    });
}

// Follows the same steps as ShowInterstitial, but also reports that availability is gone. No new
// load starts here; Close sees to that.
void AdNetworkService::ShowRewarded(const std::string& placement) {
    std::lock_guard guard(mutex);
    AdError refusal;
    if (!initialized)
        refusal = Error(AdErrorCode::NotInitialized, "Rewarded ads are not initialised");
    else if (fullScreen != FullScreenAdKind::None)
        refusal = Error(AdErrorCode::AlreadyShowing, "Another ad is showing");
    else if (!rewardedAvailable)
        refusal = Error(AdErrorCode::NotReady, "No rewarded ad is available");
    if (!refusal.message.empty()) {
        Deliver("rewarded failed to show",
                [this, refusal] { notifications.RewardedShowFailed.Raise(refusal); });
        return;
    }
    rewardedAvailable = false;
    fullScreen = FullScreenAdKind::Rewarded;
    const std::uint64_t id = ++fullScreenId;
    // Close measures the watched time from this moment to decide on the reward.
    fullScreenSince = Clock::now();
    fullScreenPlacement = {placement.empty() ? kDefaultRewardedPlacement : placement,
                           "Virtual Item", 1};
    Deliver("rewarded opened", [this] { notifications.RewardedOpened.Raise(); });
    Deliver("rewarded availability changed: false",
            [this] { notifications.RewardedAvailabilityChanged.Raise(false); });
    Deliver("rewarded started", [this] { notifications.RewardedStarted.Raise(); });
    if (settings.autoClose)
        worker.PostAfter(settings.headlessCloseSeconds, [this, id] { Close(id); });
}

bool AdNetworkService::IsFullScreenAdUp() const {
    std::lock_guard guard(mutex);
    return fullScreen != FullScreenAdKind::None;
}

FullScreenAdKind AdNetworkService::FullScreenAd() const {
    std::lock_guard guard(mutex);
    return fullScreen;
}

double AdNetworkService::FullScreenAdSeconds() const {
    std::lock_guard guard(mutex);
    if (fullScreen == FullScreenAdKind::None) return 0;
    return std::chrono::duration<double>(Clock::now() - fullScreenSince).count();
}

void AdNetworkService::CloseFullScreenAd() {
    std::uint64_t id;
    {
        std::lock_guard guard(mutex);
        // Only the number is read here, because Close locks the mutex itself. Should another ad
        // take the slot in between, the number no longer matches and that ad stays up. With no ad
        // up, Close does nothing.
        id = fullScreenId;
    }
    Close(id);
}

void AdNetworkService::ClickFullScreenAd() {
    std::lock_guard guard(mutex);
    if (fullScreen == FullScreenAdKind::Interstitial) {
        Deliver("interstitial clicked", [this] { notifications.InterstitialClicked.Raise(); });
    } else if (fullScreen == FullScreenAdKind::Rewarded) {
        // The placement is copied into the job, since another ad may have overwritten the member
        // by the time it runs.
        Deliver("rewarded clicked", [this, placement = fullScreenPlacement] {
            notifications.RewardedClicked.Raise(placement);
        });
    }
}

// Frees the full-screen slot and posts the closing reports, for the timer and for closing by hand
// alike. The next rewarded load is posted, not called, because StartRewardedLoad needs the mutex
// held here.
void AdNetworkService::Close(std::uint64_t id) {
    std::lock_guard guard(mutex);
    // A close for an ad that is gone already (closed by hand first) is stale.
    if (fullScreen == FullScreenAdKind::None || id != fullScreenId) return;
    // Saved before the slot is cleared, as the reports below depend on it.
    const FullScreenAdKind kind = fullScreen;
    fullScreen = FullScreenAdKind::None;
    if (kind == FullScreenAdKind::Interstitial) {
        Deliver("interstitial closed", [this] { notifications.InterstitialClosed.Raise(); });
        return;
    }
    const std::chrono::duration<double> watched = Clock::now() - fullScreenSince;
    // Reaching the limit exactly is enough: with a limit of 5 seconds, closing at 4.9 reports only
    // the close, while closing at 5 also reports the end and the reward.
    if (watched.count() >= settings.rewardedWatchSeconds) {
        Deliver("rewarded ended", [this] { notifications.RewardedEnded.Raise(); });
        Deliver("rewarded rewarded", [this, placement = fullScreenPlacement] {
            notifications.RewardedRewarded.Raise(placement);
        });
    }
    Deliver("rewarded closed", [this] { notifications.RewardedClosed.Raise(); });
    // The next rewarded ad starts loading once this one is gone.
    worker.Post([this] { StartRewardedLoad(); });
}

}  // namespace Platform
