// The agent walking its routes frame by frame: speed, stopping, turning,
// off-mesh links crossed by itself or by the game.
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationFixture.hpp"
#include "platform/navigation/OffMeshLink.hpp"

namespace NavigationTests {
namespace {

constexpr float kSpeed = 4;
// At 60 frames per second this is about 0.067 m, the yardstick for most distance checks below.
constexpr float kStep = kSpeed * Testing::kFrame;  // metres per frame

class AgentTest : public NavigationTest {
protected:
    // Lays the floor and creates the surface but builds no mesh. Each test first places its walls
    // and links and then calls BuildNavMesh(), so that the mesh takes them in.
    void SetUp() override {
        NavigationTest::SetUp();
        Floor();
        surface = Surface();
    }
    NavMeshAgent* Agent(const Vector3& at) {
        GameObject* o = Create("Pursuer");
        // Placed before the component is added, so the agent starts out at this point.
        o->transform().SetPosition(at);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = kSpeed;
        agent->angularSpeed = 720;
        return agent;
    }
    // A link over the wall at z = 0, from (x, 0, -1.2) to (x, 0, 1.2).
    OffMeshLink* Link(float x) {
        GameObject* o = Create("Link");
        o->transform().SetPosition({x, 0, 0});
        auto* link = o->AddComponent<OffMeshLink>();
        // Relative to the link's object, which stands in the wall; the two ends are 2.4 m apart,
        // one on each side.
        link->startPoint = {0, 0, -1.2f};
        link->endPoint = {0, 0, 1.2f};
        return link;
    }
    // Steps until the agent stands still; returns the frames it moved.
    int WalkUntilStill(NavMeshAgent& agent, int maxFrames = 1200) {
        // The frame found still is not counted, so an agent that never moves gives 0. Waiting at a
        // link also counts as still. Running out of frames records a failure but lets the test go
        // on.
        for (int frame = 0; frame < maxFrames; ++frame) {
            StepFrames(1);
            if (agent.Velocity() == Vector3(0)) return frame;
        }
        ADD_FAILURE() << "still moving after " << maxFrames << " frames";
        return maxFrames;
    }

    NavMeshSurface* surface = nullptr;
};

TEST_F(AgentTest, WalksItsPathAtItsSpeedAndStopsAtTheStoppingDistance) {
    // The wall covers x from -8 to 4, across the straight line to the goal, so the route has to
    // bend around it and its length is more than the 10 m between the ends.
    WallAcross(0, 12, -2);
    ASSERT_TRUE(surface->BuildNavMesh());
    for (const float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* agent = Agent({0, 0, -5});
        agent->stoppingDistance = stopping;
        ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
        ASSERT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
        const float length = agent->Path().Length();
        EXPECT_NEAR(agent->RemainingDistance(), length, 2e-3f);

        float remaining = agent->RemainingDistance();
        Vector3 at = agent->transform().Position();
        int frames = 0;
        while (frames < 1000) {
            StepFrames(1);
            if (agent->Velocity() == Vector3(0)) break;
            ++frames;
            const Vector3 now = agent->transform().Position();
            // Along the route at its speed: never faster, and the route
            // shortens by what it walked.
            EXPECT_LE(Distance(at, now), kStep + 1e-4f);
            // On a normal frame the remaining distance falls by one full step. The last step may
            // be shorter, so once the agent is at its stopping distance, anything from nothing to
            // two steps passes.
            EXPECT_NEAR(remaining - agent->RemainingDistance(), kStep,
                        agent->RemainingDistance() <= stopping + 1e-3f ? kStep : 1e-3f);
            EXPECT_NEAR(Magnitude(agent->Velocity()), Distance(at, now) / Testing::kFrame, 1e-2f);
            remaining = agent->RemainingDistance();
            at = now;
        }
        // A last partial step takes a whole frame, hence the rounding up: 10.5 m to walk at 4 m/s
        // would be 157.5 steps, so 158 frames.
        EXPECT_EQ(frames, static_cast<int>(std::ceil((length - stopping) / kStep)));
        EXPECT_LE(agent->RemainingDistance(), stopping);
        // Together with the check above, this shows that the last step is cut to end on the
        // stopping distance instead of running past it.
        EXPECT_GT(agent->RemainingDistance(), stopping - 1e-3f);
        EXPECT_TRUE(agent->HasPath());
        if (stopping == 0) {
            EXPECT_EQ(agent->transform().Position(), agent->Path().corners.back());
        }
        StepFrames(5);
        EXPECT_EQ(agent->transform().Position(), at) << "stays where it stopped";
        // Takes this agent out of the scene before the next round creates its own at the same
        // start.
        agent->gameObject().SetActive(false);
    }
}

TEST_F(AgentTest, TurnsTowardWhereItWalksAtItsAngularSpeed) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->angularSpeed = 90;
    agent->transform().SetForward({0, 0, 1});
    ASSERT_TRUE(agent->SetDestination({-8, 0, 0}));  // due -X: a quarter turn
    StepFrames(1);
    // 90 degrees a second is 1.5 degrees in one frame. The 59 frames that follow complete the
    // quarter turn.
    EXPECT_NEAR(Angle(agent->transform().Forward(), {0, 0, 1}), 1.5f, 0.01f);
    StepFrames(59);
    EXPECT_NEAR(Angle(agent->transform().Forward(), {-1, 0, 0}), 0, 0.01f);

    // The new goal lies behind the agent, so it now walks toward +X while its forward must stay at
    // -X.
    agent->updateRotation = false;
    agent->SetDestination({0, 0, 0});
    StepFrames(30);
    EXPECT_NEAR(Angle(agent->transform().Forward(), {-1, 0, 0}), 0, 0.01f);
}

TEST_F(AgentTest, WithoutUpdatePositionOnlyNextPositionMoves) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->updatePosition = false;
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    StepFrames(30);
    EXPECT_EQ(agent->transform().Position(), Vector3(0, 0, 0));
    // 30 frames of 4 / 60 m make 2 m, walked by the agent's own point while the transform stays at
    // the origin.
    EXPECT_NEAR(agent->NextPosition().z, 30 * kStep, 1e-3f);
    EXPECT_GT(Magnitude(agent->Velocity()), 0);

    // With it, the transform carries the agent's point raised by baseOffset,
    // and moving the object moves the agent.
    agent->updatePosition = true;
    // With a baseOffset of 1, a transform at y = 1 puts the agent's point on the floor at (2, 0,
    // 0). It still has a route and takes a step in the same frame, so the check allows one kStep.
    agent->transform().SetPosition({2, 1, 0});
    StepFrames(1);
    EXPECT_LE(Horizontal(agent->NextPosition(), {2, 0, 0}), kStep + 1e-4f);
    EXPECT_NEAR(agent->transform().Position().y - agent->NextPosition().y, 1, 1e-5f);
}

TEST_F(AgentTest, CrossesAnOffMeshLinkByItselfAtTheLinkSpeed) {
    WallAcross(0);
    OffMeshLink* link = Link(0);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->offMeshLinkSpeed = 1;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    ASSERT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);

    int before = 0;
    // The link starts 3.8 m away, about 57 frames at 4 m/s; the cap only keeps a failure from
    // looping forever.
    while (!agent->IsOnOffMeshLink() && before < 200) {
        StepFrames(1);
        ++before;
    }
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    const OffMeshLinkData& data = agent->CurrentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.offMeshLink, link);
    EXPECT_LT(Horizontal(data.startPos, {0, 0, -1.2f}), 0.01f);
    EXPECT_LT(Horizontal(data.endPos, {0, 0, 1.2f}), 0.01f);

    int onLink = 0;
    Vector3 at = agent->transform().Position();
    while (agent->IsOnOffMeshLink() && onLink < 400) {
        StepFrames(1);
        const Vector3 now = agent->transform().Position();
        // The landing frame is left out, because the agent goes on walking at its normal speed
        // within it. On the link it covers 1 m/s times one frame.
        if (agent->IsOnOffMeshLink()) {
            EXPECT_NEAR(Distance(at, now), Testing::kFrame, 1e-4f);
        }
        at = now;
        ++onLink;
    }
    // 2.4 m at 1 m/s, walking again from the frame it lands.
    EXPECT_NEAR(onLink, 144, 1);
    EXPECT_FALSE(agent->CurrentOffMeshLinkData().valid);
    WalkUntilStill(*agent);
    EXPECT_LT(Horizontal(agent->transform().Position(), {0, 0, 5}), 0.01f);
    EXPECT_EQ(agent->RemainingDistance(), 0);
}

TEST_F(AgentTest, WaitsAtALinkWhileTheGameMovesItAcross) {
    WallAcross(0);
    Link(0);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // Ends at the near end of the link: without automatic crossing the agent stands there with
    // zero velocity, still on its route.
    WalkUntilStill(*agent);
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    // A copy, unlike the reference in the test above, because the end points are still needed
    // after CompleteOffMeshLink() has ended the crossing.
    const OffMeshLinkData link = agent->CurrentOffMeshLinkData();
    EXPECT_LT(Distance(agent->transform().Position(), link.startPos), 1e-4f);
    const float remaining = agent->RemainingDistance();
    // The rest of the route counts the link's own 2.4 m and then the leg from its far end to the
    // goal.
    EXPECT_NEAR(remaining, 2.4f + Distance(link.endPos, agent->Path().corners.back()), 0.05f);
    StepFrames(10);
    EXPECT_LT(Distance(agent->transform().Position(), link.startPos), 1e-4f) << "it waits";

    // The game climbs it over the wall, then hands it back.
    for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30;
        // A straight line between the link's ends plus a sine arch: at i = 15, t is 0.5 and the
        // agent is 2.5 m up, halfway across. The steps in between must neither pull it back nor
        // report a velocity.
        agent->transform().SetPosition(glm::mix(link.startPos, link.endPos, t) +
                                       Vector3(0, 2.5f * std::sin(t * 3.14159f), 0));
        StepFrames(1);
        EXPECT_TRUE(agent->IsOnOffMeshLink());
        EXPECT_EQ(agent->Velocity(), Vector3(0));
    }
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    // An exact comparison: the agent is put right on the link's end, whereas the arch above only
    // comes within rounding of it.
    EXPECT_EQ(agent->transform().Position(), link.endPos);
    WalkUntilStill(*agent);
    EXPECT_LT(Horizontal(agent->transform().Position(), {0, 0, 5}), 0.01f);
}

TEST_F(AgentTest, ANewDestinationAskedWhileCrossingAppliesOnLanding) {
    WallAcross(0);
    Link(0);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    while (!agent->IsOnOffMeshLink()) StepFrames(1);
    // Two more frames, so that the new destination is asked for in the middle of the crossing and
    // not at its start.
    StepFrames(2);
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    // Returns true although the agent cannot turn off yet; the walk to (4, 0, 4) shows that the
    // request was kept until landing.
    EXPECT_TRUE(agent->SetDestination({4, 0, 4}));
    EXPECT_TRUE(agent->IsOnOffMeshLink()) << "keeps crossing";
    WalkUntilStill(*agent);
    EXPECT_LT(Horizontal(agent->transform().Position(), {4, 0, 4}), 0.01f);
}

TEST_F(AgentTest, StopResetDisableAndWarp) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    StepFrames(10);
    const Vector3 at = agent->transform().Position();

    // Stop() only halts the agent and keeps the route, so Resume() carries on with a full step in
    // its first frame. ResetPath() further down drops the route itself.
    agent->Stop();
    StepFrames(10);
    EXPECT_EQ(agent->transform().Position(), at);
    EXPECT_EQ(agent->Velocity(), Vector3(0));
    EXPECT_TRUE(agent->HasPath());
    agent->Resume();
    StepFrames(1);
    EXPECT_NEAR(Distance(agent->transform().Position(), at), kStep, 1e-4f);

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathInvalid);
    const Vector3 still = agent->transform().Position();
    StepFrames(5);
    EXPECT_EQ(agent->transform().Position(), still);

    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->HasPath()) << "a disabled agent drops its route";
    StepFrames(5);
    EXPECT_EQ(agent->transform().Position(), still);
    agent->SetEnabled(true);

    // The point is 1.5 m above the floor; the warp succeeds and brings the agent down to the mesh,
    // with the height allowed to differ by 0.15 m.
    EXPECT_TRUE(agent->Warp({3, 1.5f, 3}));
    EXPECT_NEAR(agent->transform().Position().y, 0, 0.15f);
    EXPECT_LT(Horizontal(agent->transform().Position(), {3, 0, 3}), 1e-3f);
    // Beyond the mesh, Warp() returns false but still moves the object to the point asked for.
    // Callers cannot take false to mean that nothing moved.
    EXPECT_FALSE(agent->Warp({40, 0, 40}));
    EXPECT_EQ(agent->transform().Position(), Vector3(40, 0, 40));
    EXPECT_FALSE(agent->SetDestination({0, 0, 0})) << "off the mesh, no route";
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(AgentTest, PicksItsSurfaceByAgentTypeOrExplicitly) {
    // A doorway 2 m wide at x = 0: radius 0.5 passes, radius 1.2 does not.
    WallAcross(0, 9, -5.5f);
    WallAcross(0, 9, 5.5f);
    NavMeshSurface* wide = Surface("Wide");
    // The mesh keeps the agent's radius away from walls: the 2 m doorway leaves 1 m for a radius
    // of 0.5 but nothing for 1.2, which would need 2.4 m.
    wide->agentRadius = 1.2f;
    wide->agentTypeId = 1;
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(wide->BuildNavMesh());

    NavMeshAgent* agent = Agent({0, 0, -5});
    NavMeshPath path;
    EXPECT_TRUE(agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    agent->agentTypeId = 1;
    EXPECT_EQ(agent->Surface(), wide);
    // True for a partial route as well, so the result alone does not say that the goal can be
    // reached; path.status does.
    EXPECT_TRUE(agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // An explicit surface wins over the agent type, which is still 1 here. Once that surface is
    // destroyed, the choice falls back to the type and so to wide.
    agent->SetSurface(surface);
    EXPECT_EQ(agent->Surface(), surface);
    engine->DestroyImmediate(&surface->gameObject());
    EXPECT_EQ(agent->Surface(), wide) << "a destroyed surface is forgotten";
}

}  // namespace
}  // namespace NavigationTests
