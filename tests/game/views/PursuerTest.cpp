// The pursuers' turns, played from scripted input over the shipped assets
// (the test levels outside the catalogue), the reachability test behind the
// choice between a direct and a partial route, and one pursuer on its own:
// how it watches, walks and reacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PlayerSceneFixture.hpp"
#include "framework/skins/Skin.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "game/GameComponents.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/ShippedLevelFixture.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace {

using GameViewsTests::kMoveThenDone;
using Lurkwood::Session::TurnRoute;
using Lurkwood::Views::Enemy;
using Lurkwood::Views::GameState;
using Platform::NavMeshPath;
using Platform::NavMeshPathStatus;
using Platform::Vector3;

class PursuerTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& level, const std::string& events,
                                      double maxSeconds = 20) {
        // The base class is named outright, because a plain Play here would find this method again
        // and recurse without end.
        return ShippedLevelTest::Play(level, events, maxSeconds);
    }
};

TEST_F(PursuerTest, TestLevelsArePlayableOutsideTheCatalogue) {
    const auto ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    for (const char* id : {"levels/Test_Open", "levels/Test_Blocked"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(PursuerTest, OpenWayFirstPursuerTouchesThePlayerAndTheSecondGetsNoTurn) {
    const auto r = Play("levels/Test_Open", kMoveThenDone);
    EXPECT_EQ(r.outcome, "lost");
    EXPECT_EQ(r.stars, 0);
    // An ASSERT, since turns[0] is read next and an empty list would be indexed out of bounds. The
    // size of exactly 1 is also the proof that the second pursuer got no turn.
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
    EXPECT_TRUE(r.turns[0].ladder.empty());

    // The walk is timed from the start of the pursuer phase, at 1 s, so the second spent in the
    // player phase does not count into it.
    const double phase = TimeOf(r, GameState::EnemyPhase);
    EXPECT_NEAR(phase, 1.0, 1e-5);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // About 12 m at 10 m/s: the touch ends the walk, well before the timeout.
    EXPECT_GT(*r.outcomeTime - phase, 0.5);
    // Twelve metres at 10 m/s take about 1.2 s, so a window of 0.5 to 2.5 s leaves room for the
    // bodies' radii and for getting up to speed.
    EXPECT_LT(*r.outcomeTime - phase, 2.5);
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back().state, GameState::Ended);
    // The key has to be absent, not merely 0: a lost level stores no star entry.
    EXPECT_FALSE(r.stored.contains("star_0"));
}

// An idle pursuer is solid: walking north from (0, -6) into Pursuer 1 moved
// to (0, -3) stops the player the capsules' radii short of it. Its touch
// counts only from its turn on, when the block goes, and ends the level then.
TEST_F(PursuerTest, PlayerWalkingIntoAnIdlePursuerStopsAtItAndIsTouchedInItsTurn) {
    // The lambda edits the level's children before the run. Only Pursuer 1 is moved, which puts it
    // straight in the way of a player walking north along x = 0.
    const auto r = PlayVariant(
        "levels/Test_Open",
        [](nlohmann::json& children) {
            GameViewsTests::Child(children, "Pursuer 1")["position"] = {0, 0, -3};
        },
        R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 2.0, "joystick": [0, 0]},
            {"t": 3.0, "press": "done"}])",
        20);
    ASSERT_TRUE(r.player.has_value());
    // A player sliding round the pursuer would leave x = 0, so this check and the next together
    // show a head-on stop. Ending below z = -3.9 leaves more than 0.9 m between the two centres.
    EXPECT_NEAR(r.player->x, 0.0f, 0.3f);
    EXPECT_LT(r.player->z, -3.9f) << "the player walked through the idle pursuer";
    EXPECT_NEAR(TimeOf(r, GameState::EnemyPhase), 3.0, 1e-5);  // the player phase ran its course
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // The two already stand against each other when the phase begins, so the touch needs next to
    // no walk: under 0.3 s, where the open level takes more than 0.5 s.
    EXPECT_LT(*r.outcomeTime - 3.0, 0.3);
}

TEST_F(PursuerTest, WalledInPlayerEveryPursuerGoesPartwayAndTheLevelIsWon) {
    const auto r = Play("levels/Test_Blocked", kMoveThenDone);
    EXPECT_EQ(r.outcome, "win");
    ASSERT_EQ(r.turns.size(), 2u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[1].pursuer, "Pursuer 2");
    for (const auto& turn : r.turns) EXPECT_EQ(turn.route, TurnRoute::Partial) << turn.pursuer;

    // The stars come from the countdown left when Done was pressed.
    ASSERT_TRUE(r.remainingTime.has_value());
    // One second of the 30 s countdown is used before Done, which leaves 29; the 0.02 allows for
    // the frame in which the press is taken.
    EXPECT_NEAR(*r.remainingTime, 30.0 - 1.0, 0.02);
    EXPECT_EQ(r.stars, 3);
    const double phase = TimeOf(r, GameState::EnemyPhase);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // Both walked their partial routes (some 9 m each at 10 m/s) in turn.
    EXPECT_GT(*r.outcomeTime - phase, 1.2);
    // Two walks of 0.9 s make about 1.8 s. As both together stay below the timeout of a single
    // move, neither of them can have ended by running into it.
    EXPECT_LT(*r.outcomeTime - phase, Enemy::kMoveTimeoutSeconds);
    ASSERT_TRUE(r.player.has_value());
    EXPECT_NEAR(r.player->z, -6.0f, 1.0f);  // still in its pen
}

// One hand-made route and the verdict expected for it. The name doubles as the test's name, so it
// must be unique and hold only characters that GoogleTest accepts there.
struct ReachCase {
    const char* name;
    NavMeshPathStatus status;
    std::vector<Vector3> corners;
    bool reaches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReachCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(EnemyReachTest, RouteEndAgainstTheTarget) {
    const ReachCase& c = GetParam();
    NavMeshPath path;
    path.status = c.status;
    path.corners = c.corners;
    // Height and ground distance are judged apart. Ending 2 above the target passes, 0.4 below
    // passes and 0.6 below does not. On the ground 0.09 passes and 0.11 does not, and both axes
    // count together: 0.08 on each gives about 0.113, which is too far.
    EXPECT_EQ(Enemy::Reaches({5, 1, 5}, path), c.reaches);
}

// The target is (5, 1, 5); every route starts at the origin.
INSTANTIATE_TEST_SUITE_P(
    Reachability, EnemyReachTest,
    ::testing::Values(
        ReachCase{"EndsAtTheTarget", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 1, 5}}, true},
        ReachCase{
            "EndsAboveTheTarget", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 3, 5}}, true},
        ReachCase{
            "EndsSlightlyBelow", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 0.6f, 5}}, true},
        ReachCase{
            "EndsTooFarBelow", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 0.4f, 5}}, false},
        ReachCase{
            "EndsJustBesideIt", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5.09f, 1, 5}}, true},
        ReachCase{"EndsJustTooFarAside",
                  NavMeshPathStatus::PathComplete,
                  {{0, 0, 0}, {5, 1, 5.11f}},
                  false},
        ReachCase{"DiagonalMissAddsUp",
                  NavMeshPathStatus::PathComplete,
                  {{0, 0, 0}, {5.08f, 1, 5.08f}},
                  false},
        ReachCase{"PartialEvenAtTheTarget",
                  NavMeshPathStatus::PathPartial,
                  {{0, 0, 0}, {5, 1, 5}},
                  false},
        ReachCase{"Invalid", NavMeshPathStatus::PathInvalid, {}, false},
        ReachCase{"CompleteWithoutCorners", NavMeshPathStatus::PathComplete, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace GameViewsTests {
namespace {

using Lurkwood::Views::Enemy;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::SkinSystem::Skin;
using Vantoril::SkinSystem::SkinSelector;

// Pursuers built as the pursuer template builds them, with the effects and
// the skin model a level gives them, on a floor with a surface to walk on.
class PursuerSceneTest : public PlayerSceneTest {
protected:
    // Plain pointers into the scene, so that a test can look at each part Make has built; nothing
    // here frees them.
    struct Pursuer {
        Enemy* enemy = nullptr;
        Platform::Animator* animator = nullptr;
        Skin* skin = nullptr;
        GameObject* arrest = nullptr;
        GameObject* happy = nullptr;
        GameObject* sad = nullptr;
        BoxCollider* block = nullptr;
    };

    void SetUp() override {
        PlayerSceneTest::SetUp();
        surface = Create("NavMesh Enemy")->AddComponent<NavMeshSurface>();
        // Routes keep this distance from obstacles. The surface is not built here: a test that
        // needs a route calls BuildNavMesh itself, once its obstacles are in place.
        surface->agentRadius = 0.4f;
    }

    // The level up to its pursuers: the player at `at`, registered.
    Player2* Scene(const Vector3& at) {
        // Each test below calls this before it makes a pursuer, so the player is already
        // registered when Initialize runs.
        Player2* player = Level(0, at);
        ServiceLocator::Register<Player2>(player);
        return player;
    }

    Pursuer Make(const Vector3& at, float moveSpeed = 4) {
        Pursuer p;
        GameObject* o = Create("Pursuer");
        o->transform().SetPosition(at);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        // Raised by 1, so that the pursuer's own position is at its feet, on the floor.
        capsule->center = {0, 1, 0};
        // As a trigger the capsule reports touches but stops nothing. Being solid is left to the
        // separate block collider, which can then be switched off while touches go on being
        // noticed.
        capsule->isTrigger = true;
        o->AddComponent<Rigidbody>()->SetKinematic(true);
        o->AddComponent<NavMeshAgent>()->angularSpeed = 720;
        p.animator = Create("Model", o)->AddComponent<Platform::Animator>();
        GameObject* skins = Create("Skins", o);
        skins->AddComponent<SkinSelector>();
        p.skin = Create("Skin", skins)->AddComponent<Skin>();
        p.arrest = Effect("Arrest", o);
        p.happy = Effect("Happy", o);
        p.sad = Effect("Sad", o);
        p.block = Create("Block", o)->AddComponent<BoxCollider>();

        p.enemy = o->AddComponent<Enemy>();
        // The fields are filled before Initialize and UseSurface. By the time Make returns, the
        // arrest effect, which was created inactive, is already showing.
        p.enemy->moveSpeed = moveSpeed;
        p.enemy->arrestParticle = p.arrest;
        p.enemy->happyEmos = {p.happy};
        p.enemy->sadEmos = {p.sad};
        p.enemy->blockCollider = p.block;
        p.enemy->Initialize();
        p.enemy->UseSurface(surface);
        return p;
    }
    GameObject* Effect(const char* name, GameObject* parent) {
        GameObject* effect = Create(name, parent);
        // Created hidden, so an effect that a test finds active must have been switched on since.
        effect->SetActive(false);
        return effect;
    }
    Transform& View() { return ServiceLocator::Get<CameraController>()->Cam()->transform(); }
    // The ground-plane angle, in degrees, between where `o` looks and `to`.
    static float AngleOff(const Transform& o, const Vector3& to) {
        // Flat leaves height out of both directions, so a target that is higher or lower still
        // counts as faced. The target must not lie straight above or below `o`, as a zero vector
        // cannot be normalized.
        const Vector3 look = glm::normalize(Flat(o.Forward()));
        const Vector3 want = glm::normalize(Flat(to - o.Position()));
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp keeps it in range.
        return glm::degrees(std::acos(std::clamp(glm::dot(look, want), -1.0f, 1.0f)));
    }

    NavMeshSurface* surface = nullptr;
};

TEST_F(PursuerSceneTest, WatchesThePlayerUntilItsPhaseThenAimsAtTheViewer) {
    Player2* player = Scene({-2, 0, -2});
    const Pursuer p = Make({3, 0, 4});
    EXPECT_TRUE(p.arrest->ActiveSelf());
    EXPECT_TRUE(p.block->Enabled());
    EXPECT_FALSE(p.enemy->Agent()->Enabled());

    StepFrames(1, kStep);
    // Half a degree after a single frame: the watching pursuer faces the player at once instead of
    // turning gradually.
    EXPECT_LT(AngleOff(p.enemy->transform(), player->transform().Position()), 0.5f);
    EXPECT_EQ(p.skin->LookAtTarget(), &player->gameObject());
    // The skin looks at a point 1 above the player's position. Once it aims at the camera, the
    // offset has to go back to zero, as checked below.
    EXPECT_EQ(p.skin->Offset(), Vector3(0, 1, 0));

    p.enemy->OnPhaseStart();
    EXPECT_FALSE(p.arrest->ActiveSelf());
    EXPECT_FALSE(p.block->Enabled());
    const Quaternion watching = p.enemy->transform().Rotation();
    Stick({1, 0});  // the player walks off; the pursuer no longer turns after it
    Seconds(0.5f);
    Release();
    // Without this check the next one would prove nothing, since a pursuer still watching would
    // not turn either if the player had stayed put.
    EXPECT_GT(glm::length(player->transform().Position() - Vector3(-2, 0, -2)), 1.0f);
    // A quaternion and its negative are the same rotation, so the absolute value is taken; it
    // comes to 1 only when the two rotations match.
    EXPECT_GT(std::abs(glm::dot(p.enemy->transform().Rotation(), watching)), 1 - 1e-6f);
    EXPECT_EQ(p.skin->LookAtTarget(), &View().gameObject());
    EXPECT_EQ(p.skin->Offset(), Vector3(0, 0, 0));
}

// The shipped pursuer: a crate shoved at it stops at its block through the
// player phase and slides through once the pursuer phase has begun.
TEST_F(PursuerSceneTest, TheShippedPursuerBlocksPropsUntilItsPhase) {
    Scene({0, 0, -6});
    // Registered before the template is instantiated, so that the game's own components, Enemy
    // among them, can be created from it.
    Lurkwood::RegisterGameComponents();
    Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
    GameObject* pursuer = Platform::Instantiate(*library.Load("prefabs/pursuer"));
    auto* enemy = pursuer->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    enemy->Initialize();
    GameObject* crate = Create("Crate");
    crate->transform().SetPosition({-3, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    const auto shove = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            // The sideways speed is renewed before each step, so that friction and contact cannot
            // use it up. The vertical speed is passed through to leave gravity at work.
            body->SetVelocity({3, body->Velocity().y, 0});
            StepFrames(1, kStep);
        }
    };

    // At 3 m/s for 2 s the crate would get from x = -3 to about 3 if nothing stood in its way, so
    // still being left of -0.9 means that it was held.
    shove(2);
    EXPECT_LT(crate->transform().Position().x, -0.9f) << "the crate went into the idle pursuer";
    enemy->OnPhaseStart();
    shove(1);
    EXPECT_GT(crate->transform().Position().x, 1.0f);
}

TEST_F(PursuerSceneTest, TheWinnerDancesTowardTheViewerAndTheLoserSulks) {
    Scene({-2, 0, -2});
    const Pursuer winner = Make({3, 0, 4});
    const Pursuer loser = Make({-3, 0, 4});
    StepFrames(1, kStep);
    // The camera now lies due +X of the winner, which has been facing the player at (-2, 0, -2).
    // Facing the viewer therefore takes a turn of some 130 degrees, not a direction it had
    // already.
    View().SetPosition({10, 5, 4});
    winner.enemy->OnPhaseStart();
    loser.enemy->OnPhaseStart();
    winner.enemy->OnWin(&View());
    loser.enemy->OnLost();
    Seconds(0.6f);

    EXPECT_TRUE(winner.happy->ActiveSelf());
    EXPECT_FALSE(winner.sad->ActiveSelf());
    EXPECT_TRUE(winner.animator->GetBool("Dance"));
    // Only the range is pinned, so whichever of the values 0 to 4 is chosen passes.
    EXPECT_GE(winner.animator->GetInteger("Dance2"), 0);
    EXPECT_LT(winner.animator->GetInteger("Dance2"), 5);
    EXPECT_LT(AngleOff(winner.enemy->transform(), View().Position()), 1.0f);

    EXPECT_TRUE(loser.sad->ActiveSelf());
    EXPECT_FALSE(loser.happy->ActiveSelf());
    EXPECT_FALSE(loser.animator->GetBool("Dance"));
}

TEST_F(PursuerSceneTest, FinalApproachThatFallsShortStopsFacingTheTargetStillInStride) {
    Scene({-10, 0, 10});
    // A wall across the floor: the target beyond it is out of reach.
    GameObject* wall = Create("Wall");
    wall->transform().SetPosition({0, 1.5f, 0});
    wall->AddComponent<BoxCollider>()->size = {60, 3, 0.5f};
    const Pursuer p = Make({0, 0, 8});
    p.enemy->OnPhaseStart();  // its block collider would hold a hole in the surface
    ASSERT_TRUE(surface->BuildNavMesh());

    const Vector3 target{5, 0, -8};
    NavMeshPath path;
    // False means that the route stops short of the target, yet the path is filled all the same,
    // and MovePath is given that partial route below.
    EXPECT_FALSE(p.enemy->CalculatePath(target, path));
    ASSERT_FALSE(path.corners.empty()) << "the partial route is kept";
    bool ended = false;
    // The captures live in the lambda object and not in the coroutine's frame, so `walk` must
    // outlive the routine. That is why it is a named local and not a temporary passed to
    // StartRoutine.
    auto walk = [&]() -> Routine {
        co_await p.enemy->MovePath(path, target, 0, true);
        ended = true;
    };
    p.enemy->StartRoutine(walk());
    // Some 7 m at 4 m/s take about 2 s. Waiting 4 s is enough for that and still short of the 8 s
    // timeout, so the move has ended by arriving.
    Seconds(4);
    ASSERT_TRUE(ended);
    // The wall's near face is at z = 0.25 and the surface keeps 0.4 away from it, so the route can
    // end no nearer than about 0.65.
    EXPECT_LT(p.enemy->transform().Position().z, 1.0f) << "walked up to the wall";
    EXPECT_TRUE(p.enemy->Agent()->isStopped);
    EXPECT_EQ(p.enemy->Agent()->avoidancePriority, Enemy::kArrivedAvoidancePriority);
    EXPECT_LT(AngleOff(p.enemy->transform(), target), 1.0f);
    EXPECT_GT(p.animator->GetFloat("Velocity"), 0.99f) << "the final approach keeps its stride";
    EXPECT_TRUE(p.enemy->Agent()->Enabled()) << "a later touch still counts";
}

TEST_F(PursuerSceneTest, MoveThatCannotArriveEndsAfterEightSeconds) {
    Scene({-10, 0, -10});
    // At 1 m/s the 20 m to the target would take 20 s, so the timeout has to come first although
    // the route itself is complete.
    const Pursuer p = Make({0, 0, 10}, 1);
    p.enemy->OnPhaseStart();  // its block collider would hold a hole in the surface
    ASSERT_TRUE(surface->BuildNavMesh());

    const Vector3 target{0, 0, -10};
    NavMeshPath path;
    ASSERT_TRUE(p.enemy->CalculatePath(target, path));
    // Stays at -1 if the routine never gets past MovePath, which then fails the check on the time.
    double endedAfter = -1;
    float endedAtZ = 0;
    const double start = Time::GameTime();
    auto walk = [&]() -> Routine {
        co_await p.enemy->MovePath(path, target, 0, false);
        endedAfter = Time::GameTime() - start;
        endedAtZ = p.enemy->transform().Position().z;
    };
    p.enemy->StartRoutine(walk());
    Seconds(Enemy::kMoveTimeoutSeconds + 0.5f);
    EXPECT_NEAR(endedAfter, Enemy::kMoveTimeoutSeconds, 0.05);
    // From z = 10 at 1 m/s for 8 s gives z = 2, so the pursuer was walking right up to the
    // timeout.
    EXPECT_NEAR(endedAtZ, 10 - Enemy::kMoveTimeoutSeconds, 0.2f) << "a metre a second";
}

}  // namespace
}  // namespace GameViewsTests
