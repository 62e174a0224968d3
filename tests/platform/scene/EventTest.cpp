// Events: subscription order, identity by owner and handler, snapshot raising.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Event.hpp"

using namespace Platform;

namespace {

// Subscribers write to one shared trace, so a test sees the order of calls across objects and not
// just their number.
struct Subscriber {
    std::vector<std::string>* trace;
    std::string name;
    void OnValue(int v) { trace->push_back(name + ":" + std::to_string(v)); }
    void Other(int) { trace->push_back(name + ":other"); }
};

TEST(EventTest, ListenersAreEqualBySameOwnerAndHandlerOnly) {
    std::vector<std::string> trace;
    Subscriber a{&trace, "a"}, b{&trace, "b"};
    EXPECT_EQ(Listener<int>(&a, &Subscriber::OnValue), Listener<int>(&a, &Subscriber::OnValue));
    EXPECT_FALSE(Listener<int>(&a, &Subscriber::OnValue) ==
                 Listener<int>(&b, &Subscriber::OnValue));
    EXPECT_FALSE(Listener<int>(&a, &Subscriber::OnValue) == Listener<int>(&a, &Subscriber::Other));
    // The two lambdas have different types and cannot be compared; owner and tag alone make these
    // listeners equal.
    EXPECT_EQ(Listener<int>(&a, "tag", [](int) {}), Listener<int>(&a, "tag", [](int) {}));
}

// A tag names a listener by its text: the same words kept in two places (two
// files, a built string) are the same listener, whatever the compiler merges.
TEST(EventTest, TaggedListenersAreEqualByTheTagsText) {
    int owner = 0;
    const std::string here = "OnStar", there = std::string("On") + "Star";
    // Makes sure the texts sit at two addresses, or the equality below could come from comparing
    // pointers.
    ASSERT_NE(here.c_str(), there.c_str());
    EXPECT_EQ(Listener<int>(&owner, here.c_str(), [](int) {}),
              Listener<int>(&owner, there.c_str(), [](int) {}));
    EXPECT_FALSE(Listener<int>(&owner, "OnStar", [](int) {}) ==
                 Listener<int>(&owner, "OnStars", [](int) {}));
    EXPECT_FALSE(Listener<int>(&owner, "OnStar", [](int) {}) ==
                 Listener<int>(nullptr, "OnStar", [](int) {}));

    std::vector<int> seen;
    Event<int> event;
    event += Listener<int>(&owner, here.c_str(), [&seen](int v) { seen.push_back(v); });
    // Removal needs only an equal listener, so the empty lambda here takes out the one that
    // records values.
    event -= Listener<int>(&owner, there.c_str(), [](int) {});
    event.Raise(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, RaisesInOrderAndUnsubscribesWithAFreshListener) {
    std::vector<std::string> trace;
    Subscriber a{&trace, "a"}, b{&trace, "b"};
    Event<int> event;
    // b goes in before a, so the expected "b:1", "a:1" can only come from the order of
    // subscription.
    event += {&b, &Subscriber::OnValue};
    event += {&a, &Subscriber::OnValue};
    event.Raise(1);
    event -= Listener<int>(&b, &Subscriber::OnValue);
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:1", "a:1", "a:2"}));
}

TEST(EventTest, RaiseWorksOverASnapshot) {
    std::vector<std::string> trace;
    Subscriber late{&trace, "late"}, added{&trace, "added"};
    Event<int> event;
    // Changes the event while it is being raised: it removes a listener still waiting for its turn
    // and adds a new one. The snapshot taken by Raise means neither change touches the raise in
    // progress, so "late" is called and "added" is not.
    struct Meddler {
        Event<int>* event;
        Subscriber* late;
        Subscriber* added;
        void OnValue(int) {
            *event -= Listener<int>(late, &Subscriber::OnValue);
            *event += Listener<int>(added, &Subscriber::OnValue);
        }
    } meddler{&event, &late, &added};
    event += {&meddler, &Meddler::OnValue};
    event += {&late, &Subscriber::OnValue};
    event.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late:1"}));  // removed, yet called this time
    trace.clear();
    // Without this the next raise would run the meddler again and subscribe "added" a second time.
    event -= Listener<int>(&meddler, &Meddler::OnValue);
    event.Raise(2);
    // Both changes made during the first raise have now taken hold: "late" is gone and "added"
    // gets its first call.
    EXPECT_EQ(trace, (std::vector<std::string>{"added:2"}));
}

}  // namespace
