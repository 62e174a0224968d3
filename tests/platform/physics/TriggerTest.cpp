// Triggers: enter, stay every step, exit, and exits when a collider leaves
// the world; who meets whom.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.hpp"

namespace PhysicsTests {
namespace {

using ::testing::ElementsAre;

class TriggerTest : public PhysicsTest {
protected:
    // A 2 x 2 x 2 static trigger area at the origin.
    GameObject* Area() {
        GameObject* area = Box("Area", {0, 0, 0}, Vector3(2));
        area->GetComponent<Collider>()->isTrigger = true;
        Record(area);
        return area;
    }
    // A kinematic unit box that the tests move by hand.
    Rigidbody* Visitor(const Vector3& at) {
        Rigidbody* body = Crate("Visitor", at);
        body->SetKinematic(true);
        Record(&body->gameObject());
        return body;
    }
    std::vector<std::string> Lines(const std::string& object) const {
        std::vector<std::string> out;
        for (const std::string& line : trace)
            if (line.find(" " + object + " ") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExit) {
    Area();
    Rigidbody* visitor = Visitor({-3.2f, 0, 0});
    Steps(1);
    // Through the area at 0.5 units per step: step 5 brings the box to -1.2,
    // overlapping the area's side at -1; step 11 to 1.8, clear of it.
    for (int i = 0; i < 12; ++i) {
        visitor->MovePosition(visitor->Position() + Vector3(0.5f, 0, 0));
        Steps(1);
    }
    EXPECT_THAT(Lines("Area"),
                ElementsAre("5 Area trigger-enter Visitor", "6 Area stay Visitor",
                            "7 Area stay Visitor", "8 Area stay Visitor", "9 Area stay Visitor",
                            "10 Area stay Visitor", "11 Area exit Visitor"));
    EXPECT_THAT(Lines("Visitor"),
                ElementsAre("5 Visitor trigger-enter Area", "6 Visitor stay Area",
                            "7 Visitor stay Area", "8 Visitor stay Area", "9 Visitor stay Area",
                            "10 Visitor stay Area", "11 Visitor exit Area"));
    // Each step tells the area first: it entered the world first.
    EXPECT_EQ(trace[0], "5 Area trigger-enter Visitor");
    EXPECT_EQ(trace[1], "5 Visitor trigger-enter Area");
}

// A collider handed from one body to another while it stays in the area:
// the pair goes on, and the body it moves with now is the one that hears it.
TEST_F(TriggerTest, AStayGoesToTheBodyTheColliderMovesWithNow) {
    Area();
    Rigidbody* first = Crate("First", {0, 0, 5});
    Rigidbody* second = Crate("Second", {0, 0, -5});
    for (Rigidbody* body : {first, second}) {
        body->SetKinematic(true);
        body->gameObject().GetComponent<Collider>()->SetEnabled(false);
        Record(&body->gameObject());
    }
    GameObject* probe = Box("Probe", {0, 0, 0}, Vector3(0.5f), &first->gameObject());
    Steps(2);
    probe->SetParent(&second->gameObject());
    Steps(2);
    EXPECT_THAT(Lines("First"), ElementsAre("1 First trigger-enter Area", "2 First stay Area"));
    EXPECT_THAT(Lines("Second"), ElementsAre("3 Second stay Area", "4 Second stay Area"));
    EXPECT_THAT(Lines("Area"), ElementsAre("1 Area trigger-enter Probe", "2 Area stay Probe",
                                           "3 Area stay Probe", "4 Area stay Probe"));
}

TEST_F(TriggerTest, StaticAreaDetectsAFallingBodyWithoutHoldingItUp) {
    Area();
    Rigidbody* falling = Crate("Falling", {0, 4, 0});
    Steps(60);
    const auto lines = Lines("Area");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines.front().find("Area trigger-enter Falling"), std::string::npos);
    EXPECT_NE(lines.back().find("Area exit Falling"), std::string::npos);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_NE(lines[i].find("Area stay Falling"), std::string::npos) << lines[i];
    EXPECT_LT(falling->transform().Position().y, -2.0f);
}

TEST_F(TriggerTest, ExitIsReportedWhenAColliderLeavesTheWorld) {
    enum class Leave {
        DisableVisitorCollider,
        DeactivateVisitor,
        DestroyVisitor,
        DestroyVisitorCollider,
        DisableAreaCollider,
        DestroyArea
    };
    struct Case {
        Leave how;
        const char* survivor;
        // The survivor's lines: enter and stays up to the exit, which comes at
        // once, or at the end of the next frame for a deferred destroy.
        std::size_t lines;
        const char* last;
    };
    const Case cases[] = {
        {Leave::DisableVisitorCollider, "Area", 4, "3 Area exit Visitor"},
        {Leave::DeactivateVisitor, "Area", 4, "3 Area exit Visitor"},
        {Leave::DestroyVisitor, "Area", 5, "4 Area exit Visitor"},
        {Leave::DestroyVisitorCollider, "Area", 5, "4 Area exit Visitor"},
        {Leave::DisableAreaCollider, "Visitor", 4, "3 Visitor exit Area"},
        {Leave::DestroyArea, "Visitor", 5, "4 Visitor exit Area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        trace.clear();
        step = 0;
        const Ref<GameObject> area = Area();
        const Ref<GameObject> visitor = &Visitor({0.5f, 0, 0})->gameObject();
        Steps(3);
        switch (c.how) {
            case Leave::DisableVisitorCollider:
                visitor->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Leave::DeactivateVisitor:
                visitor->SetActive(false);
                break;
            case Leave::DestroyVisitor:
                Destroy(visitor.Get());
                break;
            case Leave::DestroyVisitorCollider:
                Destroy(visitor->GetComponent<Collider>());
                break;
            case Leave::DisableAreaCollider:
                area->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Leave::DestroyArea:
                Destroy(area.Get());
                break;
        }
        Steps(3);
        const auto lines = Lines(c.survivor);
        ASSERT_EQ(lines.size(), c.lines) << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), c.last) << "and nothing after it";
        if (area) engine->DestroyImmediate(area.Get());
        if (visitor) engine->DestroyImmediate(visitor.Get());
        Steps(1);
    }
}

TEST_F(TriggerTest, ACollisionCallbackThatDisablesItsPartnerGetsNoLaterCallbacks) {
    struct Disabler : Component {
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    GameObject* area = Area();
    area->AddComponent<Disabler>();
    Visitor({0, 0, 0});
    Steps(3);
    // The area hears enter, disables the visitor's box, and at once hears it leave;
    // the visitor never heard its enter, so it hears no exit either.
    EXPECT_THAT(trace, ElementsAre("1 Area trigger-enter Visitor", "1 Area exit Visitor"));
}

TEST_F(TriggerTest, OnlyPairsWithABodyOnOneSideMeet) {
    struct Case {
        bool firstHasBody, firstKinematic, firstTrigger;
        bool secondHasBody, secondKinematic, secondTrigger;
        bool meet;
    };
    const Case cases[] = {
        {false, false, true, false, false, false, false},  // static trigger, static box
        {false, false, true, true, true, false, true},     // static trigger, kinematic body
        {false, false, true, true, false, false, true},    // static trigger, dynamic body
        {true, true, true, false, false, false, true},     // kinematic trigger, static box
        {false, false, true, false, false, true, false},   // two triggers
    };
    Physics::SetGravity(Vector3(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstHasBody << c.firstKinematic << c.firstTrigger
                                        << c.secondHasBody << c.secondKinematic << c.secondTrigger);
        trace.clear();
        GameObject* first = Box("First", {0, 0, 0});
        GameObject* second = Box("Second", {0.5f, 0, 0});
        first->GetComponent<Collider>()->isTrigger = c.firstTrigger;
        second->GetComponent<Collider>()->isTrigger = c.secondTrigger;
        if (c.firstHasBody) first->AddComponent<Rigidbody>()->SetKinematic(c.firstKinematic);
        if (c.secondHasBody) second->AddComponent<Rigidbody>()->SetKinematic(c.secondKinematic);
        Record(first);
        Steps(2);
        EXPECT_EQ(!trace.empty(), c.meet);
        engine->DestroyImmediate(first);
        engine->DestroyImmediate(second);
    }
}

TEST_F(TriggerTest, SensorOnAChildTellsItsObjectAndItsBodyButNotAboutItsOwnBody) {
    Floor();
    Rigidbody* player = Crate("Player", {0, 0.5f, 0});
    Record(&player->gameObject());
    // In front of the player, clear of the floor.
    GameObject* sensor = Box("Sensor", {0, 0.75f, 1}, {1, 0.5f, 2}, &player->gameObject());
    sensor->GetComponent<Collider>()->isTrigger = true;
    Record(sensor);
    Box("Prop", {0, 0.5f, 1.5f}, {0.5f, 0.5f, 0.5f});
    Steps(1);
    EXPECT_THAT(trace, ElementsAre("1 Player enter Floor", "1 Sensor trigger-enter Prop",
                                   "1 Player trigger-enter Prop"));
    EXPECT_EQ(sensor->GetComponent<Collider>()->AttachedRigidbody(), player);
}

}  // namespace
}  // namespace PhysicsTests
