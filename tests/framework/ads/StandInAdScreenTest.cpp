// The local network's advertisements on screen: up while the network has one
// up, a rewarded one closable only once watched long enough for its reward,
// an interstitial closable at once, and the banner strip while it displays.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "framework/ads/StandInAdScreen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/AdNetworkService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace AdsTests {
namespace {

using Platform::AdNetworkService;
using Vantoril::AdsSystem::StandInAdScreen;

// The tests here run a hand-built StandInAdScreen against a real AdNetworkService, whose answers
// arrive from another thread. Each step follows one path: ask the network for something, wait with
// Eventually until it has happened, then step a frame so that the screen shows the new state.
// Pressing the close button sends control back the other way, from the screen to the network. The
// watch time is shared by the network's settings and the sleep that outlasts it.
constexpr double kWatch = 0.3;

// Polls the network's thread's work, a little at a time.
bool Eventually(const std::function<bool()>& condition) {
    // Up to 200 tries 5 ms apart give the network about a second before the wait counts as failed;
    // a condition that holds earlier returns at once.
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, so that a change made during the final sleep still counts.
    return condition();
}

class StandInAdScreenTest : public Testing::EngineTest {
protected:
    static Platform::AdNetworkSettings Settings() {
        Platform::AdNetworkSettings s;
        s.fillProbability = 1;
        s.loadDelaySeconds = 0;
        s.autoClose = false;  // closed by its button, as in a window
        s.rewardedWatchSeconds = kWatch;
        return s;
    }
    void SetUp() override {
        EngineTest::SetUp();
        network.Initialize("a1b2c3d4e", Platform::AdUnits::All);
        Platform::GameObject* root = Create("Ads");
        screen = root->AddComponent<StandInAdScreen>();
        screen->fullScreen = Create("FullScreen", root);
        screen->countdown = Create("Countdown", screen->fullScreen)->AddComponent<Platform::Text>();
        screen->closeBtn = Create("Close", screen->fullScreen)->AddComponent<Platform::Button>();
        screen->banner = Create("Banner", root);
        screen->Awake();  // as after a template binds its references
        screen->SetNetwork(&network);
        StepFrames(1);
    }
    // Reads the object's own active flag, which is what the screen switches.
    bool Up() const { return screen->fullScreen->ActiveSelf(); }
    bool Closable() const { return screen->closeBtn->gameObject().ActiveSelf(); }

    AdNetworkService network{Settings()};
    StandInAdScreen* screen = nullptr;
};

TEST_F(StandInAdScreenTest, ARewardedAdCountsDownBeforeItsCloseButtonShows) {
    // No load is requested first: a rewarded ad is expected to become available after Initialize
    // alone, while the interstitial in the next test has to be loaded explicitly.
    ASSERT_TRUE(Eventually([&] { return network.IsRewardedAvailable(); }));
    EXPECT_FALSE(Up());
    network.ShowRewarded();
    StepFrames(1);
    EXPECT_TRUE(Up());
    EXPECT_FALSE(Closable());
    EXPECT_TRUE(screen->countdown->gameObject().ActiveSelf());
    EXPECT_GT(screen->SecondsLeft(), 0);
    // The button is hidden at this point, so its handler is called directly. This checks that the
    // handler itself refuses an early close and does not rely on the button being out of sight.
    screen->OnCloseClicked();
    StepFrames(1);
    EXPECT_TRUE(network.IsFullScreenAdUp()) << "a tap before the end does not close it";

    // A real sleep of 0.35 s against a watch time of 0.3 s; the 0.05 s margin keeps the check off
    // the exact boundary.
    std::this_thread::sleep_for(std::chrono::duration<double>(kWatch + 0.05));
    StepFrames(1);
    EXPECT_TRUE(Closable());
    EXPECT_FALSE(screen->countdown->gameObject().ActiveSelf());
    ASSERT_TRUE(screen->closeBtn->Press());
    ASSERT_TRUE(Eventually([&] { return !network.IsFullScreenAdUp(); }));
    StepFrames(1);
    EXPECT_FALSE(Up());
}

TEST_F(StandInAdScreenTest, AnInterstitialClosesAtOnceAndTheBannerShowsWhileDisplayed) {
    network.LoadInterstitial();
    network.LoadBanner(Platform::AdBannerSize::Standard, Platform::AdBannerEdge::Bottom);
    ASSERT_TRUE(Eventually([&] { return network.IsInterstitialReady(); }));
    // The request is repeated on each try, because the banner's load may still be under way when
    // the first one is made.
    ASSERT_TRUE(Eventually([&] {
        network.DisplayBanner();
        return network.IsBannerDisplayed();
    }));
    StepFrames(1);
    EXPECT_TRUE(screen->banner->ActiveSelf());
    network.ShowInterstitial();
    StepFrames(1);
    EXPECT_TRUE(Up());
    EXPECT_TRUE(Closable());
    ASSERT_TRUE(screen->closeBtn->Press());
    ASSERT_TRUE(Eventually([&] { return !network.IsFullScreenAdUp(); }));
    StepFrames(1);
    EXPECT_FALSE(Up());
}

}  // namespace
}  // namespace AdsTests
