// The global bus: snapshot dispatch, duplicate refusal, identity by owner and handler.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.hpp"
#include "support/FrameworkFixture.hpp"

using Platform::LogLevel;
using namespace Vantoril::Observer;

namespace {

// Writes one line per call into a trace it does not own: the name, the event type as a number and,
// when there is data, its value. A StarChanged with 12 heard by "a" becomes "a:6=12".
struct Counter {
    std::vector<std::string>* trace;
    std::string name;
    void OnEvent(EventType type, const std::any& data) {
        std::string text = name + ":" + std::to_string(static_cast<int>(type));
        // The payload must be exactly std::int32_t, as any_cast does not convert and throws on
        // another type. That is why the tests dispatch std::int32_t{12} and not a plain literal.
        if (data.has_value()) text += "=" + std::to_string(std::any_cast<std::int32_t>(data));
        trace->push_back(text);
    }
};

class EventDispatcherTest : public Testing::FrameworkTest {
protected:
    std::vector<std::string> trace;
    // Both write into the same trace, so it shows the order between listeners and not just how
    // often each was called.
    Counter a{&trace, "a"}, b{&trace, "b"};
    // Makes a new listener on each call. Removal and duplicate checks still work with it, because
    // listeners are compared by owner and handler and not by object.
    EventListener ListenerOf(Counter& c) { return {&c, &Counter::OnEvent}; }
};

TEST_F(EventDispatcherTest, DispatchCallsListenersInOrderWithTheData) {
    EventDispatcher::AddListener(EventType::StarChanged, ListenerOf(a));
    EventDispatcher::AddListener(EventType::StarChanged, ListenerOf(b));
    EventDispatcher::AddListener(EventType::AdsShowing, ListenerOf(b));
    EventDispatcher::Dispatch(EventType::StarChanged, std::int32_t{12});
    EventDispatcher::Dispatch(EventType::AdsShowing);
    // StarChanged has the number 6 and AdsShowing 4. Listener a is missing from the last entry
    // since it subscribed to StarChanged only, and "b:4" has no value because that dispatch
    // carried no data.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:6=12", "b:6=12", "b:4"}));
}

TEST_F(EventDispatcherTest, DispatchWithoutListenersLeavesAnEmptyList) {
    EXPECT_FALSE(EventDispatcher::HasList(EventType::AdsClosed));
    // Dispatching is what creates the list: it is absent before this call, and present with no
    // listeners after it.
    EventDispatcher::Dispatch(EventType::AdsClosed);
    EXPECT_TRUE(EventDispatcher::HasList(EventType::AdsClosed));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventType::AdsClosed), 0u);
}

TEST_F(EventDispatcherTest, SecondEqualListenerIsRefusedWithAnError) {
    EventDispatcher::AddListener(EventType::AdsClosed, ListenerOf(a));
    EventDispatcher::AddListener(EventType::AdsClosed, ListenerOf(a));
    EventDispatcher::Dispatch(EventType::AdsClosed);
    // The refused second listener leaves the first in place, so one dispatch gives one entry and
    // not two or none.
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot add same listener twice!!!"}));
}

TEST_F(EventDispatcherTest, FreshListenerForTheSameOwnerAndHandlerRemovesTheSubscription) {
    EventDispatcher::AddListener(EventType::AdsShowing, ListenerOf(a));
    EventDispatcher::AddListener(EventType::AdsShowing, ListenerOf(b));
    EventDispatcher::RemoveListener(EventType::AdsShowing, EventListener(&a, &Counter::OnEvent));
    EventDispatcher::RemoveListener(EventType::AdsShowing, ListenerOf(a));  // absent: silent
    EventDispatcher::Dispatch(EventType::AdsShowing);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:4"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchTakeEffectFromTheNextOne) {
    // Removes one listener and adds another while the dispatch that called it is still running.
    struct Meddler {
        Counter* later;
        Counter* added;
        void OnEvent(EventType, const std::any&) {
            EventDispatcher::RemoveListener(EventType::AdsShowing, {later, &Counter::OnEvent});
            EventDispatcher::AddListener(EventType::AdsShowing, {added, &Counter::OnEvent});
        }
    } meddler{&a, &b};
    EventDispatcher::AddListener(EventType::AdsShowing, {&meddler, &Meddler::OnEvent});
    EventDispatcher::AddListener(EventType::AdsShowing, ListenerOf(a));
    EventDispatcher::Dispatch(EventType::AdsShowing);
    // The meddler ran first, yet a is still called and b is not: the running dispatch keeps to the
    // listeners it started with.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:4"}));
    trace.clear();
    // The meddler goes before the second dispatch; otherwise it would add b again and be refused
    // with an error. What is left shows that both earlier changes took hold: a is gone and b is
    // heard.
    EventDispatcher::RemoveListener(EventType::AdsShowing, {&meddler, &Meddler::OnEvent});
    EventDispatcher::Dispatch(EventType::AdsShowing);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:4"}));
}

TEST_F(EventDispatcherTest, FailingListenerEndsTheDispatchAndReachesTheCaller) {
    struct Thrower {
        void OnEvent(EventType, const std::any&) { throw std::runtime_error("listener failed"); }
    } thrower;
    EventDispatcher::AddListener(EventType::AdsClosed, {&thrower, &Thrower::OnEvent});
    EventDispatcher::AddListener(EventType::AdsClosed, ListenerOf(a));
    // The exception passes through Dispatch to its caller, and a, subscribed after the thrower, is
    // not reached.
    EXPECT_THROW(EventDispatcher::Dispatch(EventType::AdsClosed), std::runtime_error);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventDispatcherTest, RemoveAllListenersForgetsEveryType) {
    EventDispatcher::AddListener(EventType::AdsShowing, ListenerOf(a));
    EventDispatcher::AddListener(EventType::StarChanged, ListenerOf(a));
    // Two types are subscribed beforehand, so clearing just one of the lists would still leave an
    // entry in the trace.
    EventDispatcher::RemoveAllListeners();
    EventDispatcher::Dispatch(EventType::AdsShowing);
    EventDispatcher::Dispatch(EventType::StarChanged, std::int32_t{1});
    EXPECT_TRUE(trace.empty());
}

}  // namespace
