// Events that services raise from their own threads while others subscribe.
#include "platform/sdk/ConcurrentEvent.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Equal subscriptions are kept as separate entries, so adding first twice calls it twice per
// raise.
TEST(ConcurrentEventTest, RaisesInSubscriptionOrderAndRemovesTheLatestEqualSubscription) {
    Platform::ConcurrentEvent<int> event;
    std::vector<std::string> seen;
    int a = 0, b = 0;
    auto first =
        Platform::Listener<int>(&a, "x", [&](int v) { seen.push_back("a" + std::to_string(v)); });
    auto second =
        Platform::Listener<int>(&b, "x", [&](int v) { seen.push_back("b" + std::to_string(v)); });
    event += first;
    event += second;
    event += first;
    event.Raise(1);
    // With a, b, a subscribed, the later a goes and the earlier keeps its place, so the second
    // raise yields a2 before b2. Dropping the earlier one would turn that round.
    event -= first;
    event.Raise(2);
    event.RemoveOwner(&b);
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a1", "a2", "b2", "a3"}));
}

TEST(ConcurrentEventTest, SubscriptionsFromManyThreadsWhileRaisingLoseNothing) {
    Platform::ConcurrentEvent<> event;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) event.Raise();
    });
    std::vector<std::thread> subscribers;
    std::vector<int> owners(kThreads);
    for (int t = 0; t < kThreads; ++t)
        subscribers.emplace_back([&, t] {
            // Each thread adds 200 subscriptions under one owner and one name, so merging
            // duplicates would show up in the count just as a lost update would.
            for (int i = 0; i < kEach; ++i)
                event += Platform::Listener<>(&owners[t], "x", [&] { ++calls; });
        });
    for (auto& s : subscribers) s.join();
    // The raiser loops until it sees this flag, so joining it first would never return.
    stop = true;
    raiser.join();
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kEach));
    // Calls made during the race vary from run to run. With the raiser joined, one raise from zero
    // must give exactly 4 * 200 = 800.
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kEach);
    std::vector<std::thread> removers;
    for (int t = 0; t < kThreads; ++t)
        removers.emplace_back([&, t] { event.RemoveOwner(&owners[t]); });
    for (auto& r : removers) r.join();
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
