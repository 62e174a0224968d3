// Adapter events raised on other threads reach the facade's handlers on the
// main thread, in arrival order, one per frame.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/ads/AdsFixture.hpp"

using Names = std::vector<std::string>;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventListener;

namespace {

// Raises adapter events from SDK-like threads and checks when and where their handlers run. A
// raise just queues; stepping a frame on the test's thread then runs one queued handler, which
// sends an analytics event to the fake service. The tests read that service's list of names after
// a step, so the list is both the record of progress and the record of order. The first test
// counts frames exactly, while the second lets two threads raise against a running frame loop.
class MarshallingTest : public Testing::AdsTest {};

TEST_F(MarshallingTest, EventsFromAnSdkThreadAreHandledOnTheMainThreadOnePerFrameInOrder) {
    LoadAll();
    Ads::ShowInterstitial(LevelParams());
    // Drops what the show itself reported, so the list below holds handler output alone.
    fakes.appEvents->Clear();
    const auto mainThread = std::this_thread::get_id();
    bool closedOnMain = false;
    EventDispatcher::AddListener(EventType::AdsClosed,
                                 EventListener(this, "thread", [&](EventType, const std::any&) {
                                     closedOnMain = std::this_thread::get_id() == mainThread;
                                 }));
    std::thread sdk([this] {
        mediation->OnInterstitialOpening.Raise();
        mediation->OnInterstitialClicked.Raise();
        mediation->OnInterstitialClosed.Raise();
    });
    // Joining first means the three raises have returned, so an empty list proves that none of
    // them ran a handler on the raising thread.
    sdk.join();
    EXPECT_TRUE(fakes.appEvents->Names().empty());
    StepFrames(1);
    EXPECT_EQ(fakes.appEvents->Names(), (Names{"fs_show"}));
    StepFrames(1);
    EXPECT_EQ(fakes.appEvents->Names(), (Names{"fs_show", "fs_clicked"}));
    StepFrames(1);
    // One handler adds two names here: the close is reported and the reload that follows it
    // reports fs_load in the same frame.
    EXPECT_EQ(fakes.appEvents->Names(), (Names{"fs_show", "fs_clicked", "fs_closed", "fs_load"}));
    EXPECT_TRUE(closedOnMain);
}

TEST_F(MarshallingTest, ConcurrentSdkThreadsLoseNothingAndKeepEachThreadsOrder) {
    LoadAll();
    constexpr std::size_t kPerThread = 60;
    std::thread interstitials([&] {
        // Thirty rounds of two raises make 60 events, matching the 60 of the other thread, so 120
        // are expected in total.
        for (std::size_t i = 0; i < kPerThread / 2; ++i) {
            mediation->OnInterstitialOpening.Raise();
            mediation->OnInterstitialClicked.Raise();
        }
    });
    std::thread rewarded([&] {
        for (std::size_t i = 0; i < kPerThread; ++i) mediation->OnRewardedOpening.Raise();
    });
    // The main thread keeps running frames while the events come in.
    std::size_t handled = 0;
    // Runs until 120 events are handled; the frame limit turns a lost event into a failure instead
    // of an endless loop.
    for (int frame = 0; handled < 2 * kPerThread; ++frame) {
        ASSERT_LT(frame, 100000) << "events were lost";
        StepFrames(1);
        const std::size_t now = fakes.appEvents->Names().size();
        ASSERT_LE(now, handled + 1) << "more than one handler in a frame";
        handled = now;
        std::this_thread::yield();
    }
    interstitials.join();
    rewarded.join();
    const auto names = fakes.appEvents->Names();
    ASSERT_EQ(names.size(), 2 * kPerThread);
    Names interstitialOrder;
    for (const auto& n : names)
        if (n != "rw_opened") interstitialOrder.push_back(n);
    ASSERT_EQ(interstitialOrder.size(), kPerThread);
    // The other thread's rw_opened may fall anywhere between, so it is filtered out before the
    // strict alternation is checked.
    for (std::size_t i = 0; i < interstitialOrder.size(); ++i)
        EXPECT_EQ(interstitialOrder[i], i % 2 == 0 ? "fs_show" : "fs_clicked") << i;
}

}  // namespace
