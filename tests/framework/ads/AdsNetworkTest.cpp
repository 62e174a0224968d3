// The facade over the real adapter and the local advertising network, whose
// notifications come from the network's own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "framework/ads/AdsFixture.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "platform/sdk/AdNetworkService.hpp"

using Names = std::vector<std::string>;

namespace {

// Drives the facade through a real adapter and network service, so answers arrive from another
// thread after an unknown number of frames. A test calls UseNetwork once with its settings, then
// alternates requests with StepUntil, which keeps frames running until the awaited effect shows
// up. Effects are read from the fake analytics service, from the trace of bus announcements and
// from the network object itself.
class AdsNetworkTest : public Testing::AdsTest {
protected:
    // The raw pointer is taken before ownership moves into the adapter, which the facade then
    // owns, so it is usable just as long as that adapter lives. Initialization has to complete
    // inside the call, because the loads are requested right after it.
    void UseNetwork(Platform::AdNetworkSettings settings) {
        auto service = std::make_unique<Platform::AdNetworkService>(settings);
        network = service.get();
        Ads::Reset(std::make_unique<Vantoril::AdsSystem::NetworkMediation>(
            std::move(service), Testing::ShippedBuildSettings().AdNetworkAppKey()));
        bool initialized = false;
        Ads::Initialize([&] { initialized = true; });
        ASSERT_TRUE(initialized);
        Ads::LoadAll(LevelParams());
    }
    // Runs frames until the condition holds, giving the network's thread time.
    bool StepUntil(const std::function<bool()>& condition) {
        // Checks before stepping, so a condition that already holds costs no frame. A condition
        // that stays false gives up after 3000 frames and at least three seconds of sleeping.
        for (int i = 0; i < 3000; ++i) {
            if (condition()) return true;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last frame may have been the one that made it true.
        return condition();
    }
    // Looks through the whole list since it was last cleared, so an event from an earlier step of
    // the same test counts too.
    bool Sent(const std::string& name) const {
        for (const auto& n : fakes.appEvents->Names())
            if (n == name) return true;
        return false;
    }

    Platform::AdNetworkService* network = nullptr;
};

// Removes the network's configured delays, so that a test waits just for the thread and the
// frames; the fill of 1 or 0 makes the outcome of a load certain.
Platform::AdNetworkSettings Instant(double fill) {
    Platform::AdNetworkSettings s;
    s.fillProbability = fill;
    s.loadDelaySeconds = 0;
    s.headlessCloseSeconds = 0;
    s.rewardedWatchSeconds = 0;
    return s;
}

TEST_F(AdsNetworkTest, AFilledNetworkShowsTheBannerAndPlaysBothFullScreenKinds) {
    UseNetwork(Instant(1.0));
    ASSERT_TRUE(StepUntil([] { return Ads::BannerShowing(); }));
    EXPECT_TRUE(network->IsBannerDisplayed());
    ASSERT_TRUE(StepUntil([] { return Ads::IsRewardedAvailable(nullptr); }));

    int rewards = 0;
    Ads::ShowRewarded(LevelParams(), [&] { ++rewards; });
    ASSERT_TRUE(StepUntil([&] { return Sent("rw_closed"); }));
    EXPECT_EQ(rewards, 1);

    // The rewarded close restarted the interstitial interval of 60 seconds, so 61 must pass before
    // an interstitial is allowed.
    PassSeconds(61);
    ASSERT_TRUE(StepUntil([] { return Ads::IsInterstitialAvailable(4, nullptr); }));
    Ads::ShowInterstitial(LevelParams());
    ASSERT_TRUE(StepUntil([&] { return Sent("fs_closed"); }));
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed", "AdsShowing", "AdsClosed"}));
    EXPECT_TRUE(Sent("rw_opened"));
    EXPECT_TRUE(Sent("fs_show"));
}

TEST_F(AdsNetworkTest, AnUnfilledNetworkRetriesAndAShowOfNothingStillCloses) {
    UseNetwork(Instant(0.0));
    ASSERT_TRUE(StepUntil([&] { return Sent("fs_load_failed"); }));
    EXPECT_FALSE(Ads::BannerShowing());
    Ads::ShowInterstitial(LevelParams());
    ASSERT_TRUE(StepUntil([&] { return Sent("fs_show_failed"); }));
    // The failed show stands in for the close, so whoever reacted to AdsShowing still gets its
    // AdsClosed.
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed"}));
    Ads::ShowRewarded(LevelParams(), [] { FAIL() << "nothing was watched"; });
    // Waits on the trace and not on an event name, because rw_show_load_failed is sent for a
    // failed rewarded load as well and could already be in the list.
    ASSERT_TRUE(StepUntil([&] { return trace.size() == 4; }));
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed", "AdsShowing", "AdsClosed"}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "DelayLoadInterstitial, 5"));
}

// The network refuses a second full-screen ad while one is up; the sound
// comes back only when the one on screen is closed.
TEST_F(AdsNetworkTest, ASecondShowWhileAnAdIsUpIsRefusedWithoutAClose) {
    auto settings = Instant(1.0);
    // Keeps the first ad on screen until CloseFullScreenAd, so the second request is sure to meet
    // it.
    settings.autoClose = false;
    UseNetwork(settings);
    ASSERT_TRUE(StepUntil([] { return Ads::IsRewardedAvailable(nullptr); }));
    Ads::ShowRewarded(LevelParams(), [] {});
    ASSERT_TRUE(StepUntil([&] { return Sent("rw_opened"); }));
    Ads::ShowRewarded(LevelParams(), [] {});
    ASSERT_TRUE(StepUntil([&] { return Sent("rw_show_load_failed"); }));
    // Two requests announced, no close: the refusal of the second must not end the first.
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsShowing"}));
    EXPECT_TRUE(network->IsFullScreenAdUp());

    network->CloseFullScreenAd();
    ASSERT_TRUE(StepUntil([&] { return Sent("rw_closed"); }));
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsShowing", "AdsClosed"}));
}

}  // namespace
