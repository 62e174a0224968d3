// The local advertising network: fills, notifications on its own thread,
// repeatable decisions, full-screen ads that stay up until closed, rewards
// only for ads watched to the end.
#include "platform/sdk/AdNetworkService.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"

using namespace Platform;
using Names = std::vector<std::string>;

namespace {

// Nine lowercase letters and digits, the form the network accepts as an application key, so
// Initialize succeeds in the tests that use it.
constexpr const char* kKey = "a1b2c3d4e";

// Every notification of a network, by name, and whether any came on the
// thread that made the test's calls.
class Recorder {
public:
    // The thread that builds the recorder counts as the caller, so it must be built on the thread
    // that goes on to drive the network. It also has to be built before Initialize, or the first
    // availability notification could be missed.
    explicit Recorder(AdNetworkService& network) : caller(std::this_thread::get_id()) {
        auto& n = network.Notifications();
        // Events that carry a value cannot go through Watch, which takes only events without
        // arguments. The placement of a click is dropped, but the reward keeps its name and amount
        // in the text, so a test can check what was granted.
        n.RewardedAvailabilityChanged += Listener<bool>(
            this, "a", [this](bool v) { Add(v ? "rewarded available" : "rewarded unavailable"); });
        Watch(n.RewardedOpened, "rewarded opened");
        n.RewardedClicked += Listener<const AdPlacement&>(
            this, "c", [this](const AdPlacement&) { Add("rewarded clicked"); });
        Watch(n.RewardedClosed, "rewarded closed");
        n.RewardedRewarded += Listener<const AdPlacement&>(this, "r", [this](const AdPlacement& p) {
            Add("rewarded " + p.rewardName + " x" + std::to_string(p.rewardAmount));
        });
        WatchError(n.RewardedShowFailed, "rewarded show failed");
        Watch(n.RewardedStarted, "rewarded started");
        Watch(n.RewardedEnded, "rewarded ended");
        Watch(n.InterstitialReady, "interstitial ready");
        WatchError(n.InterstitialLoadFailed, "interstitial load failed");
        Watch(n.InterstitialShown, "interstitial shown");
        WatchError(n.InterstitialShowFailed, "interstitial show failed");
        Watch(n.InterstitialClicked, "interstitial clicked");
        Watch(n.InterstitialOpened, "interstitial opened");
        Watch(n.InterstitialClosed, "interstitial closed");
        Watch(n.BannerLoaded, "banner loaded");
        WatchError(n.BannerLoadFailed, "banner load failed");
        Watch(n.BannerScreenPresented, "banner presented");
        Watch(n.BannerScreenDismissed, "banner dismissed");
        Watch(n.BannerClicked, "banner clicked");
        Watch(n.BannerLeftApplication, "banner left");
    }

    // Waits until `count` notifications have come, or a second has passed.
    Names WaitFor(std::size_t count) {
        // Returns a copy of all that was seen since the last Clear, not just the newest entries,
        // so counts add up: after WaitFor(1), two more notifications are awaited with WaitFor(3).
        // If the count is already reached it returns at once. On a timeout it returns the shorter
        // list, and the comparison in the test then shows what is absent.
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(1), [&] { return seen.size() >= count; });
        return seen;
    }
    // Drops only what has already arrived. Wait for the notifications still due before calling
    // this, or they land in the next list. The onCaller flag is left as it is.
    void Clear() {
        std::lock_guard guard(mutex);
        seen.clear();
    }
    // Covers the recorder's whole life, including notifications that Clear has since removed from
    // the list.
    bool AnyOnCaller() const {
        std::lock_guard guard(mutex);
        return onCaller;
    }

private:
    // Runs on whichever thread raises the notification, so the list and the flag change only under
    // the mutex, which WaitFor and AnyOnCaller take too.
    void Add(std::string what) {
        std::lock_guard guard(mutex);
        if (std::this_thread::get_id() == caller) onCaller = true;
        seen.push_back(std::move(what));
        arrived.notify_all();
    }
    // The name serves both as the listener's key and as the recorded text. The lambda keeps the
    // pointer and not a copy of the characters, so pass a string literal or something else that
    // outlives the listener.
    void Watch(ConcurrentEvent<>& e, const char* name) {
        e += Listener<>(this, name, [this, name] { Add(name); });
    }
    // Records the name, a colon and the error's own text, for example "banner load failed: code
    // 509: No fill", so one string comparison checks event, code and message.
    void WatchError(ConcurrentEvent<const AdError&>& e, const char* name) {
        e += Listener<const AdError&>(this, name, [this, name](const AdError& error) {
            Add(std::string(name) + ": " + error.ToString());
        });
    }

    const std::thread::id caller;
    // Mutable so that the const AnyOnCaller can lock it.
    mutable std::mutex mutex;
    std::condition_variable arrived;
    Names seen;
    bool onCaller = false;
};

AdNetworkSettings Instant(double fill, bool autoClose = true) {
    AdNetworkSettings s;
    s.fillProbability = fill;
    s.loadDelaySeconds = 0;
    s.headlessCloseSeconds = 0;
    s.rewardedWatchSeconds = 0;
    s.autoClose = autoClose;
    return s;
}

TEST(AdNetworkServiceTest, AFilledNetworkDeliversEveryStepOnItsOwnThread) {
    AdNetworkService network(Instant(1.0));
    Recorder events(network);
    network.Initialize(kKey, AdUnits::All);
    // Rewarded ads need no load call: availability is announced after Initialize alone. Waiting
    // for it here fixes its place ahead of the two loads below.
    EXPECT_EQ(events.WaitFor(1), (Names{"rewarded available"}));
    network.LoadBanner(AdBannerSize::Standard, AdBannerEdge::Top);
    network.LoadInterstitial();
    EXPECT_EQ(events.WaitFor(3),
              (Names{"rewarded available", "banner loaded", "interstitial ready"}));
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_TRUE(network.IsRewardedAvailable());
    EXPECT_EQ(network.BannerEdge(), AdBannerEdge::Top);
    events.Clear();

    network.ShowInterstitial();
    // The ready ad is used up by the call itself, so this holds without waiting for a
    // notification.
    EXPECT_FALSE(network.IsInterstitialReady());
    EXPECT_EQ(events.WaitFor(3),
              (Names{"interstitial opened", "interstitial shown", "interstitial closed"}));
    events.Clear();
    network.ShowRewarded();
    // Showing the ad takes away availability, and it returns only after the close, when the next
    // ad is filled. The reward comes between the end of the ad and its closing.
    EXPECT_EQ(
        events.WaitFor(7),
        (Names{"rewarded opened", "rewarded unavailable", "rewarded started", "rewarded ended",
               "rewarded Virtual Item x1", "rewarded closed", "rewarded available"}));
    EXPECT_FALSE(events.AnyOnCaller());
}

TEST(AdNetworkServiceTest, AnUnfilledNetworkFailsLoadsAndShows) {
    AdNetworkService network(Instant(0.0));
    Recorder events(network);
    network.Initialize(kKey, AdUnits::All);
    network.LoadBanner(AdBannerSize::Standard, AdBannerEdge::Bottom);
    network.LoadInterstitial();
    network.ShowInterstitial();
    network.ShowRewarded();
    // Four entries and none about rewarded availability: it was never available, so there is no
    // change to announce. A load without a fill gives code 509, while showing with nothing ready
    // gives 520.
    EXPECT_EQ(events.WaitFor(4),
              (Names{"banner load failed: code 509: No fill",
                     "interstitial load failed: code 509: No fill",
                     "interstitial show failed: code 520: No interstitial is ready",
                     "rewarded show failed: code 520: No rewarded ad is available"}));
    // No banner was loaded, so asking to display one leaves nothing displayed.
    network.DisplayBanner();
    EXPECT_FALSE(network.IsBannerDisplayed());
    EXPECT_FALSE(network.IsRewardedAvailable());
}

TEST(AdNetworkServiceTest, TheSameSeedRepeatsTheSameFills) {
    // Builds a fresh network and recorder on each call, so the seed is the only thing that differs
    // between runs. The result has one character per load: x for filled, a dot for not.
    auto fills = [](std::uint64_t seed) {
        AdNetworkSettings settings = Instant(0.5);
        settings.seed = seed;
        AdNetworkService network(settings);
        Recorder events(network);
        network.Initialize(kKey, AdUnits::Interstitial);
        std::string pattern;
        for (int i = 0; i < 48; ++i) {
            events.Clear();
            network.LoadInterstitial();
            const auto seen = events.WaitFor(1);
            // Each load ends in one notification, ready or failed. If none came within the second,
            // at() throws and the test fails instead of reading from an empty list.
            pattern += seen.at(0) == "interstitial ready" ? 'x' : '.';
            // A filled one is kept; show it so the next load decides afresh.
            if (network.IsInterstitialReady()) {
                network.ShowInterstitial();
                // Four counts from the Clear at the top of the loop: ready, opened, shown, closed.
                // Without this wait a late close could become the first entry of the next round
                // and be taken for a failed load.
                events.WaitFor(4);
            }
        }
        return pattern;
    };
    const std::string first = fills(7);
    EXPECT_EQ(fills(7), first);
    EXPECT_NE(fills(8), first);
    // Both outcomes must occur. A network that ignored the fill probability would give a uniform
    // pattern, which repeats for any seed.
    EXPECT_NE(first.find('x'), std::string::npos);
    EXPECT_NE(first.find('.'), std::string::npos);
}

TEST(AdNetworkServiceTest, AFullScreenAdStaysUpUntilItIsClosed) {
    AdNetworkService network(Instant(1.0, /*autoClose=*/false));
    Recorder events(network);
    network.Initialize(kKey, AdUnits::All);
    network.LoadInterstitial();
    // Two are due here, rewarded available and interstitial ready, and both must be in before the
    // Clear.
    events.WaitFor(2);
    events.Clear();
    network.ShowInterstitial();
    EXPECT_EQ(events.WaitFor(2), (Names{"interstitial opened", "interstitial shown"}));
    EXPECT_TRUE(network.IsFullScreenAdUp());
    EXPECT_EQ(network.FullScreenAd(), FullScreenAdKind::Interstitial);
    // A rewarded ad is available at this point, so the refusal with code 524 comes from the
    // interstitial being up and not from a lack of ads.
    network.ShowRewarded();  // one full-screen ad at a time
    network.ClickFullScreenAd();
    network.CloseFullScreenAd();
    // The state changes within the close call, before its notification has been waited for.
    EXPECT_FALSE(network.IsFullScreenAdUp());
    EXPECT_EQ(events.WaitFor(5), (Names{"interstitial opened", "interstitial shown",
                                        "rewarded show failed: code 524: Another ad is showing",
                                        "interstitial clicked", "interstitial closed"}));
}

TEST(AdNetworkServiceTest, ARewardedAdClosedEarlyGrantsNothing) {
    AdNetworkSettings settings = Instant(1.0, /*autoClose=*/false);
    // Far longer than the test runs, so the close below always comes before the ad has been
    // watched to its end.
    settings.rewardedWatchSeconds = 30;
    AdNetworkService network(settings);
    Recorder events(network);
    network.Initialize(kKey, AdUnits::Rewarded);
    events.WaitFor(1);
    events.Clear();
    network.ShowRewarded();
    events.WaitFor(3);
    network.CloseFullScreenAd();
    // Neither "rewarded ended" nor a reward is in the list, yet the next ad still becomes
    // available: closing early costs the reward, not later ads.
    EXPECT_EQ(events.WaitFor(5),
              (Names{"rewarded opened", "rewarded unavailable", "rewarded started",
                     "rewarded closed", "rewarded available"}));
}

TEST(AdNetworkServiceTest, HeadlessRunsCloseAShownAdAfterTheConfiguredTime) {
    AdNetworkSettings settings = Instant(1.0);
    // Above zero so that the check right after the show can still find the ad up. With zero it
    // could already be closed by then.
    settings.headlessCloseSeconds = 0.05;
    AdNetworkService network(settings);
    Recorder events(network);
    network.Initialize(kKey, AdUnits::Interstitial);
    network.LoadInterstitial();
    events.WaitFor(1);
    network.ShowInterstitial();
    EXPECT_TRUE(network.IsFullScreenAdUp());
    // Ready, opened, shown and closed. The list is not cleared after the load, so its entry counts
    // as well.
    const auto seen = events.WaitFor(4);
    EXPECT_EQ(seen.back(), "interstitial closed");
    EXPECT_FALSE(network.IsFullScreenAdUp());
}

TEST(AdNetworkServiceTest, ABannerClickOpensAScreenThatResumingDismisses) {
    AdNetworkService network(Instant(1.0));
    Recorder events(network);
    network.Initialize(kKey, AdUnits::Banner);
    // Leaves no trace: the expected list starts with "banner loaded".
    network.ClickBanner();  // nothing shown yet
    network.LoadBanner(AdBannerSize::Standard, AdBannerEdge::Bottom);
    events.WaitFor(1);
    network.DisplayBanner();
    EXPECT_TRUE(network.IsBannerDisplayed());
    // One click gives three notifications: clicked, presented and left.
    network.ClickBanner();
    network.SetApplicationPaused(true);
    network.SetApplicationPaused(false);
    // The screen is already dismissed by the first resume, and the expected list holds a single
    // dismissal.
    network.SetApplicationPaused(false);
    EXPECT_EQ(events.WaitFor(5), (Names{"banner loaded", "banner clicked", "banner presented",
                                        "banner left", "banner dismissed"}));
}

TEST(AdNetworkServiceTest, AMissingOrMalformedKeyLoadsNothingAndIsNotLogged) {
    // A key must be nine lowercase letters or digits. The second has nine characters but capitals
    // among them, "short" has five and "toolongkey1" has eleven.
    for (const char* key : {"", "7BF29E4F1", "short", "toolongkey1"}) {
        SCOPED_TRACE(key);
        // Set up before Initialize, which is where the key is checked and the error logged.
        LogCapture log;
        AdNetworkService network(Instant(1.0));
        Recorder events(network);
        network.Initialize(key, AdUnits::All);
        EXPECT_FALSE(network.IsInitialized());
        network.LoadInterstitial();
        // A load without initialisation is answered through the usual failure event, with its own
        // code 508, so a game waiting for an outcome still gets one.
        EXPECT_EQ(events.WaitFor(1),
                  (Names{"interstitial load failed: code 508: Interstitials are not initialised"}));
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "Advertising network: the application key is missing or "
                                 "malformed; no ad will load"));
        // An empty text is found at position 0 of any line, so the search only makes sense for a
        // key with characters in it.
        if (*key) {
            for (const auto& line : log.Lines())
                EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        }
    }
}

TEST(AdNetworkServiceTest, DebugLoggingNamesEachNotificationUntilSwitchedOff) {
    LogCapture log;
    AdNetworkService network(Instant(1.0));
    Recorder events(network);
    network.Initialize(kKey, AdUnits::Interstitial);
    network.LoadInterstitial();
    events.WaitFor(1);
    // Logging was on without being asked for. It is switched off only after the ready notification
    // has arrived, so that its line is already written.
    network.SetNetworkDebugLogging(false);
    network.ShowInterstitial();
    // Wait for the close to happen before looking at the log; otherwise the absence of its line
    // would prove nothing.
    events.WaitFor(4);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Advertising network: interstitial ready"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Advertising network: interstitial closed"));
}

}  // namespace
