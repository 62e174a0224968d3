// The three adapters: what NetworkMediation asks of the network and which
// event each network notification becomes; DummyMediation's instant rewards;
// EditorMediation's coin flips.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/ads/DummyMediation.hpp"
#include "framework/ads/EditorMediation.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "framework/analytics/FakeAnalyticsServices.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AdNetworkService.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/SdkSettings.hpp"

using namespace Vantoril::AdsSystem;
using Names = std::vector<std::string>;
using Platform::AdError;
using Platform::AdErrorCode;
using Platform::AdPlacement;

namespace {

// Checks the adapters on their own, without the facade: calls go in at the adapter, and what comes
// out is either a line in a recorded call list or an entry in an event log. For the network
// adapter, this fake notes the requests it receives and exposes the notifications a test raises by
// hand. The settings tests use the real network service instead, with a scratch data directory and
// installed build settings. The dummy and editor adapters need no network, so their events are
// read straight after each call.
class FakeAdNetwork final : public Platform::IAdNetwork {
public:
    void Initialize(const std::string& appKey, Platform::AdUnits units) override {
        // The set of units is written as its number, so one string comparison covers both the key
        // and the requested units.
        calls.push_back("Initialize " + appKey + " " + std::to_string(static_cast<int>(units)));
    }
    void SetNetworkDebugLogging(bool enabled) override {
        calls.push_back(std::string("SetNetworkDebugLogging ") + (enabled ? "on" : "off"));
    }
    void SetApplicationPaused(bool paused) override {
        calls.push_back(std::string("SetApplicationPaused ") + (paused ? "yes" : "no"));
    }
    // The size is left out of the record; the tests care about the edge alone.
    void LoadBanner(Platform::AdBannerSize, Platform::AdBannerEdge edge) override {
        calls.push_back(edge == Platform::AdBannerEdge::Top ? "LoadBanner top"
                                                            : "LoadBanner bottom");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    // Answers true while the rewarded query below answers false, so a test can tell that the
    // adapter passes on the matching answer and does not swap or invent it.
    bool IsInterstitialReady() override {
        calls.push_back("IsInterstitialReady");
        return true;
    }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowInterstitial(const std::string&) override { calls.push_back("ShowInterstitial"); }
    bool IsRewardedAvailable() override {
        calls.push_back("IsRewardedAvailable");
        return false;
    }
    void ShowRewarded(const std::string&) override { calls.push_back("ShowRewarded"); }
    // Returns the public member by reference, so raising on that member reaches whatever the
    // adapter attached here.
    Platform::AdNetworkNotifications& Notifications() override { return notifications; }

    Names calls;
    Platform::AdNetworkNotifications notifications;
};

// Every event of an adapter, as "<event>" or "<event>: <error>".
class EventLog {
public:
    // Registers listeners that hold a pointer to this log, and nothing here removes them, so the
    // adapter must not raise events once the log is gone. The tests therefore create the log after
    // the adapter and keep both to the end of the scope.
    explicit EventLog(IMediation& m) {
        Watch(m.OnBannerLoaded, "OnBannerLoaded");
        Watch(m.OnBannerFailedToLoad, "OnBannerFailedToLoad");
        Watch(m.OnBannerOpening, "OnBannerOpening");
        Watch(m.OnBannerClosed, "OnBannerClosed");
        Watch(m.OnBannerClicked, "OnBannerClicked");
        Watch(m.OnBannerLeavingApplication, "OnBannerLeavingApplication");
        Watch(m.OnInterstitialLoaded, "OnInterstitialLoaded");
        Watch(m.OnInterstitialFailedToLoad, "OnInterstitialFailedToLoad");
        Watch(m.OnInterstitialOpening, "OnInterstitialOpening");
        Watch(m.OnInterstitialFailedToShow, "OnInterstitialFailedToShow");
        Watch(m.OnInterstitialClicked, "OnInterstitialClicked");
        Watch(m.OnInterstitialClosed, "OnInterstitialClosed");
        Watch(m.OnInterstitialLeavingApplication, "OnInterstitialLeavingApplication");
        Watch(m.OnRewardedLoaded, "OnRewardedLoaded");
        Watch(m.OnRewardedFailedToLoad, "OnRewardedFailedToLoad");
        Watch(m.OnRewardedOpening, "OnRewardedOpening");
        Watch(m.OnRewardedFailedToShow, "OnRewardedFailedToShow");
        Watch(m.OnRewardedClicked, "OnRewardedClicked");
        Watch(m.OnRewardedUserEarnedReward, "OnRewardedUserEarnedReward");
        Watch(m.OnRewardedClosed, "OnRewardedClosed");
    }
    Names seen;

private:
    // The event's type selects the overload: plain events land here and log their bare name. The
    // lambda keeps just the pointer to the name, which is fine for the string literals passed
    // above.
    void Watch(IMediation::AdEvent& e, const char* name) {
        e += Platform::Listener<>(this, name, [this, name] { seen.push_back(name); });
    }
    // Appends the error text after the name, so a failure reads for example "OnBannerFailedToLoad:
    // code 509: No fill" and one comparison checks both.
    void Watch(IMediation::AdErrorEvent& e, const char* name) {
        e += Platform::Listener<const std::string&>(
            this, name, [this, name](const std::string& error) {
                seen.push_back(std::string(name) + ": " + error);
            });
    }
};

class NetworkMediationTest : public ::testing::Test {
protected:
    // Keeps a plain pointer to the fake before the adapter takes ownership; it stays usable as
    // long as the mediation member holds that adapter.
    NetworkMediationTest() {
        auto fake = std::make_unique<FakeAdNetwork>();
        network = fake.get();
        mediation = std::make_unique<NetworkMediation>(std::move(fake), "k3y0f9chr");
    }
    FakeAdNetwork* network = nullptr;
    std::unique_ptr<NetworkMediation> mediation;
};

TEST_F(NetworkMediationTest, InitializeStartsTheNetworkAndCompletesBeforeReturning) {
    // The callback writes into the network's own call list, which places the completion among the
    // network calls: after Initialize and before the debug logging is switched.
    mediation->Initialize([this] { network->calls.push_back("completed"); });
    EXPECT_EQ(network->calls,
              (Names{"Initialize k3y0f9chr 7", "completed", "SetNetworkDebugLogging off"}));
}

TEST_F(NetworkMediationTest, EachNotificationRaisesItsEventOrNothing) {
    struct Case {
        const char* notification;
        // A std::function and not a plain function pointer, because some rows capture the error or
        // the placement.
        std::function<void(Platform::AdNetworkNotifications&)> raise;
        const char* event;  // null: nothing
    };
    // Has both a code and a message, so the failure rows show how they are joined: "code 509: No
    // fill".
    const AdError error{AdErrorCode::NoFill, "No fill"};
    // Clicked and rewarded notifications need a placement as their argument; the events they
    // become carry no data, so its values do not appear in the log.
    const AdPlacement placement{"DefaultRewardedVideo", "Virtual Item", 1};
    // Five rows expect silence: rewarded unavailable, started and ended, and interstitial shown
    // and clicked. For an interstitial, the opened notification is the one that becomes the
    // opening event, so an extra event from shown would double it.
    const std::vector<Case> cases = {
        {"rewarded available", [](auto& n) { n.RewardedAvailabilityChanged.Raise(true); },
         "OnRewardedLoaded"},
        {"rewarded unavailable", [](auto& n) { n.RewardedAvailabilityChanged.Raise(false); },
         nullptr},
        {"rewarded opened", [](auto& n) { n.RewardedOpened.Raise(); }, "OnRewardedOpening"},
        {"rewarded clicked", [&](auto& n) { n.RewardedClicked.Raise(placement); },
         "OnRewardedClicked"},
        {"rewarded closed", [](auto& n) { n.RewardedClosed.Raise(); }, "OnRewardedClosed"},
        {"rewarded rewarded", [&](auto& n) { n.RewardedRewarded.Raise(placement); },
         "OnRewardedUserEarnedReward"},
        {"rewarded show failed", [&](auto& n) { n.RewardedShowFailed.Raise(error); },
         "OnRewardedFailedToShow: code 509: No fill"},
        {"rewarded started", [](auto& n) { n.RewardedStarted.Raise(); }, nullptr},
        {"rewarded ended", [](auto& n) { n.RewardedEnded.Raise(); }, nullptr},
        {"interstitial ready", [](auto& n) { n.InterstitialReady.Raise(); },
         "OnInterstitialLoaded"},
        {"interstitial load failed", [&](auto& n) { n.InterstitialLoadFailed.Raise(error); },
         "OnInterstitialFailedToLoad: code 509: No fill"},
        {"interstitial shown", [](auto& n) { n.InterstitialShown.Raise(); }, nullptr},
        {"interstitial show failed", [&](auto& n) { n.InterstitialShowFailed.Raise(error); },
         "OnInterstitialFailedToShow: code 509: No fill"},
        {"interstitial clicked", [](auto& n) { n.InterstitialClicked.Raise(); }, nullptr},
        {"interstitial opened", [](auto& n) { n.InterstitialOpened.Raise(); },
         "OnInterstitialOpening"},
        {"interstitial closed", [](auto& n) { n.InterstitialClosed.Raise(); },
         "OnInterstitialClosed"},
        {"banner loaded", [](auto& n) { n.BannerLoaded.Raise(); }, "OnBannerLoaded"},
        {"banner load failed", [&](auto& n) { n.BannerLoadFailed.Raise(error); },
         "OnBannerFailedToLoad: code 509: No fill"},
        {"banner presented", [](auto& n) { n.BannerScreenPresented.Raise(); }, "OnBannerOpening"},
        {"banner dismissed", [](auto& n) { n.BannerScreenDismissed.Raise(); }, "OnBannerClosed"},
        {"banner clicked", [](auto& n) { n.BannerClicked.Raise(); }, "OnBannerClicked"},
        {"banner left", [](auto& n) { n.BannerLeftApplication.Raise(); },
         "OnBannerLeavingApplication"},
    };
    mediation->Initialize(nullptr);
    EventLog events(*mediation);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        // Raising runs the listeners before it returns, so the log can be emptied and read within
        // one round without frames or waiting.
        events.seen.clear();
        c.raise(network->notifications);
        // Compares the whole list, so a second event or a wrong one fails just as a missing one
        // does.
        EXPECT_EQ(events.seen, c.event ? Names{c.event} : Names{});
    }
}

TEST_F(NetworkMediationTest, OnlyATopBannerIsAskedForAtTheTop) {
    // The corner positions at the top matter most here: TopLeft and TopRight go to the bottom edge
    // like the rest, since the network is told an edge and no corner.
    const std::pair<BannerPosition, const char*> cases[] = {
        {BannerPosition::Top, "LoadBanner top"},
        {BannerPosition::Bottom, "LoadBanner bottom"},
        {BannerPosition::TopLeft, "LoadBanner bottom"},
        {BannerPosition::TopRight, "LoadBanner bottom"},
        {BannerPosition::BottomLeft, "LoadBanner bottom"},
        {BannerPosition::BottomRight, "LoadBanner bottom"},
        {BannerPosition::Center, "LoadBanner bottom"},
    };
    for (const auto& [position, call] : cases) {
        network->calls.clear();
        mediation->LoadBanner(position);
        // Comparing the complete list also rules out a second call; the printed number tells which
        // position failed.
        EXPECT_EQ(network->calls, (Names{call})) << static_cast<int>(position);
    }
}

TEST_F(NetworkMediationTest, RewardedLoadsAreLeftToTheNetwork) {
    mediation->LoadRewarded();
    // The request ends in the adapter. The fake has no call for loading a rewarded ad, and the
    // adapter must not replace it with another one.
    EXPECT_TRUE(network->calls.empty());
    EXPECT_FALSE(mediation->IsRewardedAvailable());
    EXPECT_TRUE(mediation->IsInterstitialAvailable());
    mediation->ShowRewarded();
    mediation->OnApplicationPaused(true);
    // The list starts with the availability query, so it also confirms that the load left no
    // trace, and it fixes the order of the four forwarded calls.
    EXPECT_EQ(network->calls, (Names{"IsRewardedAvailable", "IsInterstitialReady", "ShowRewarded",
                                     "SetApplicationPaused yes"}));
}

TEST(NetworkMediationSettings, TheBuildsKeyStartsTheNetworkAndNeverReachesTheLog) {
    const auto shipped = Testing::ShippedBuildSettings();
    // Makes sure that a full-length key is there to look for, which the search through the log
    // depends on.
    ASSERT_EQ(shipped.AdNetworkAppKey().size(), Platform::BuildSettings::kAppKeyLength);
    struct Case {
        const char* name;
        Platform::BuildSettings settings;
        bool initialized;
    };
    const Case cases[] = {{"shipped settings", shipped, true}, {"no settings", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins capturing before the settings are installed and the adapter is built, so lines
        // written during those steps are searched too.
        Platform::LogCapture log;
        Testing::ScratchDirectory scratch;  // no sdk_settings.json of the machine's
        Platform::DataDirectory::SetOverride(scratch.Path());
        // Must come before the adapter is built, as the default constructor is given no key and
        // relies on what is installed.
        Platform::BuildSettings::Install(c.settings);
        NetworkMediation mediation;
        mediation.Initialize(nullptr);
        // The cast to a reference throws if the adapter made some other kind of network, so the
        // test cannot go on with the wrong object.
        auto& network = dynamic_cast<Platform::AdNetworkService&>(mediation.Network());
        EXPECT_EQ(network.IsInitialized(), c.initialized);
        // The error line and the initialized state are opposites: the shipped settings start the
        // network without the message, and empty settings give the message and no start.
        EXPECT_EQ(log.Contains(Platform::LogLevel::Error,
                               "Advertising network: the application key is missing or "
                               "malformed; no ad will load"),
                  !c.initialized);
        // Searches the captured lines in both cases, whatever their level.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(shipped.AdNetworkAppKey()), std::string::npos) << line.text;
        // Runs at the end of the round, before the scratch directory it points to goes out of
        // scope.
        Platform::DataDirectory::ClearOverride();
    }
    // Installed settings outlive the test, so they are emptied again for whatever runs next in the
    // process.
    Platform::BuildSettings::Install({});
}

// A level run hands its own seed to the network; the rest of the file's
// tuning still holds.
TEST(NetworkMediationSettings, AFillSeedOfItsOwnReplacesOnlyTheFilesSeed) {
    Testing::ScratchDirectory scratch;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before an adapter reads it.
    std::ofstream(scratch.Path() / Platform::SdkSettings::kFileName)
        << R"({"ads": {"fill_probability": 0.25, "seed": 99}})";
    Platform::DataDirectory::SetOverride(scratch.Path());
    // Takes a seed as its argument; the one built next takes none and serves as the comparison.
    NetworkMediation seeded(5);
    NetworkMediation fromFile;
    // Both adapters have read the file while being built, so the override can be lifted before the
    // checks.
    Platform::DataDirectory::ClearOverride();
    const auto& settings = dynamic_cast<Platform::AdNetworkService&>(seeded.Network()).Settings();
    // The argument 5 wins over the file's 99, while the fill of 0.25 still comes from the file.
    EXPECT_EQ(settings.seed, 5u);
    EXPECT_DOUBLE_EQ(settings.fillProbability, 0.25);
    EXPECT_EQ(dynamic_cast<Platform::AdNetworkService&>(fromFile.Network()).Settings().seed, 99u);
}

TEST(DummyMediationTest, EverythingIsAvailableAndARewardComesBeforeItsCloseAtOnce) {
    DummyMediation mediation;
    EventLog events(mediation);
    bool completed = false;
    mediation.Initialize([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(mediation.IsInterstitialAvailable());
    EXPECT_TRUE(mediation.IsRewardedAvailable());
    mediation.LoadBanner(BannerPosition::Bottom);
    mediation.LoadInterstitial();
    mediation.ShowInterstitial();
    mediation.LoadRewarded();
    // Neither the loads nor the interstitial show raise an event here, so code waiting for a
    // loaded or closed event from them would wait in vain.
    EXPECT_TRUE(events.seen.empty());
    mediation.ShowRewarded();
    // The reward precedes the close, and both are raised before ShowRewarded returns.
    EXPECT_EQ(events.seen, (Names{"OnRewardedUserEarnedReward", "OnRewardedClosed"}));
}

TEST(EditorMediationTest, CoinFlipsDecideLoadsAndTheFlagsFollowThem) {
    EditorMediation mediation(42);
    EventLog events(mediation);
    // The banner raises its loaded event inside the call, so it can be read on the next line.
    mediation.LoadBanner(BannerPosition::Top);
    EXPECT_EQ(events.seen, (Names{"OnBannerLoaded"}));
    int filled = 0;
    constexpr int kLoads = 400;
    for (int i = 0; i < kLoads; ++i) {
        events.seen.clear();
        mediation.LoadInterstitial();
        // A load answers exactly once and before returning, which makes the entry at index 0 below
        // the outcome of this load.
        ASSERT_EQ(events.seen.size(), 1u);
        const bool loaded = events.seen[0] == "OnInterstitialLoaded";
        EXPECT_TRUE(loaded || events.seen[0].starts_with("OnInterstitialFailedToLoad: "));
        // The flag follows the latest load in both directions: a failure after a success clears it
        // again.
        EXPECT_EQ(mediation.IsInterstitialAvailable(), loaded);
        // Adds one for a filled load and nothing for a failed one.
        filled += loaded;
    }
    // Half of the loads, give or take what 400 flips of a fair coin allow.
    EXPECT_GT(filled, 150);
    // For 400 fair flips the mean is 200 and the standard deviation is 10, so the bounds lie five
    // deviations out on either side.
    EXPECT_LT(filled, 250);
}

TEST(EditorMediationTest, ShowsClearTheirFlagAndPlayTheWholeAdAtOnce) {
    EditorMediation mediation(7);
    EventLog events(mediation);
    // A load may fail on its flip, so it is repeated until the flag is set; the interstitial loop
    // does the same for its own flag.
    do mediation.LoadRewarded();
    while (!mediation.IsRewardedAvailable());
    do mediation.LoadInterstitial();
    while (!mediation.IsInterstitialAvailable());
    // The number of loads tried above is not fixed, so their events are dropped before the shows
    // are compared.
    events.seen.clear();
    mediation.ShowRewarded();
    mediation.ShowInterstitial();
    // The rewarded sequence is complete before the interstitial one begins, since a show raises
    // its events before it returns. The interstitial has no reward between its opening and its
    // closing.
    EXPECT_EQ(events.seen,
              (Names{"OnRewardedOpening", "OnRewardedUserEarnedReward", "OnRewardedClosed",
                     "OnInterstitialOpening", "OnInterstitialClosed"}));
    // Showing uses up the loaded ad, so another load has to succeed before the kind is available
    // again.
    EXPECT_FALSE(mediation.IsRewardedAvailable());
    EXPECT_FALSE(mediation.IsInterstitialAvailable());
}

}  // namespace
