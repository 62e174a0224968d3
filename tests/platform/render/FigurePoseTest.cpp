/*
 * Poses a figure from a look and a state, and checks where its parts end up. The pose tests need
 * no engine: PoseFigure turns the two inputs into a list of parts, Summarise reduces that list to
 * five points, and the tests compare those points between poses. They assert mostly relations and
 * margins, so proportions can be tuned without breaking them. The later tests cover where the
 * state comes from, an Animator on a parent object, and how a parameter set to zero differs from
 * one not set.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.hpp"
#include "platform/render/FigurePose.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "support/EngineFixture.hpp"

namespace RenderTests {
namespace {

using namespace Platform;

// Where a part's mesh centre and its lowest point lie in figure space.
Vector3 Centre(const FigurePart& p) {
    // The w of 1 lets the matrix's translation apply; with 0 each part would come out at the
    // origin.
    return Vector3(p.model * Vector4(0, 0, 0, 1));
}

struct Summary {
    Vector3 leftFoot, rightFoot, leftHand, rightHand, head;
};

// Shoes and hands come in the order left, right; the head is the largest
// skin-coloured sphere.
Summary Summarise(const std::vector<FigurePart>& parts) {
    Summary s;
    std::vector<Vector3> feet, hands;
    float headSize = 0;
    for (const FigurePart& p : parts) {
        if (p.slot == FigureSlot::Shoes) feet.push_back(Centre(p));
        if (p.slot == FigureSlot::Skin && p.mesh.shape == MeshShape::Sphere) {
            // The first column's length is the scale along x whatever the rotation, which for a
            // sphere one unit across is its diameter.
            const float size = glm::length(Vector3(p.model[0]));
            if (size > headSize) {
                headSize = size;
                s.head = Centre(p);
            }
            // The size cut-off is what tells hands from the head. Another skin sphere under 0.25
            // across would be taken for a hand and fail the count below.
            if (size < 0.25f) hands.push_back(Centre(p));
        }
    }
    // ASSERT_EQ cannot be used here because it returns without a value, so the counts are expected
    // and the indexing below is guarded separately.
    EXPECT_EQ(feet.size(), 2u);
    EXPECT_EQ(hands.size(), 2u);
    if (feet.size() == 2) s.leftFoot = feet[0], s.rightFoot = feet[1];
    if (hands.size() == 2) s.leftHand = hands[0], s.rightHand = hands[1];
    return s;
}

TEST(FigurePoseTest, StandingIsSymmetricAndWalkingSwingsTheLegsInTurn) {
    const FigureLook kid;
    const Summary standing = Summarise(PoseFigure(kid, {}));
    EXPECT_NEAR(standing.leftFoot.z, standing.rightFoot.z, 1e-4f);
    // Left and right mirror each other about x = 0, so one foot's x is the negative of the
    // other's.
    EXPECT_NEAR(standing.leftFoot.x, -standing.rightFoot.x, 1e-4f);

    FigureState walking;
    walking.velocity = 1;
    walking.walkPhase = 3.14159f / 2;  // the stride at its widest
    const Summary stride = Summarise(PoseFigure(kid, walking));
    EXPECT_GT(stride.leftFoot.z, 0.2f);
    EXPECT_LT(stride.rightFoot.z, -0.2f);
    // The arms swing against the legs.
    EXPECT_LT(stride.leftHand.z, stride.rightHand.z);

    // Half a cycle on, at 3π/2, the foot that led by more than 0.2 has to trail by as much.
    walking.walkPhase += 3.14159f;
    const Summary other = Summarise(PoseFigure(kid, walking));
    EXPECT_LT(other.leftFoot.z, -0.2f);
}

TEST(FigurePoseTest, PushReachesAheadLoseSlumpsAndEachDanceMovesDifferently) {
    const FigureLook kid;
    const Summary standing = Summarise(PoseFigure(kid, {}));
    FigureState push;
    push.push = true;
    const Summary pushing = Summarise(PoseFigure(kid, push));
    EXPECT_GT(pushing.leftHand.z, standing.head.z + 0.3f);

    FigureState lose;
    lose.lose = true;
    lose.push = true;  // losing wins over whatever else was set
    const Summary losing = Summarise(PoseFigure(kid, lose));
    EXPECT_LT(losing.head.y, standing.head.y - 0.1f);

    std::vector<Summary> dances;
    for (int move = 0; move < 5; ++move) {
        FigureState dance;
        dance.dance = true;
        dance.danceMove = move;
        // The dances are sampled at the same moment, so a difference can only come from danceMove.
        dance.time = 0.3f;
        dances.push_back(Summarise(PoseFigure(kid, dance)));
    }
    // Compares each of the ten pairs once. The hand and head distances are added, so two moves may
    // share one of them as long as the other differs enough.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(glm::length(dances[a].leftHand - dances[b].leftHand) +
                          glm::length(dances[a].head - dances[b].head),
                      0.05f)
                << a << " and " << b;
}

TEST(FigurePoseTest, AGuardIsTallerThanAKid) {
    FigureLook guard;
    guard.build = FigureBuild::Guard;
    EXPECT_GT(Summarise(PoseFigure(guard, {})).head.y,
              Summarise(PoseFigure(FigureLook{}, {})).head.y + 0.1f);
}

class FigureRendererTest : public Testing::EngineTest {};

// The character's animator is above the skin model; "Lose" is set to 0,
// which reads like an unset integer, so only its being set can tell.
TEST_F(FigureRendererTest, ReadsItsStateFromTheAnimatorAboveIt) {
    GameObject* character = Create("Character");
    auto* animator = character->AddComponent<Animator>();
    auto* figure = Create("Skin", character)->AddComponent<FigureRenderer>();
    // Read before the parameter is set, this shows that a missing "Lose" does not count as losing.
    EXPECT_FALSE(figure->State().lose);
    animator->SetFloat("Velocity", 0.5f);
    animator->SetBool("Push", true);
    animator->SetInteger("Lose", 0);
    const FigureState s = figure->State();
    EXPECT_FLOAT_EQ(s.velocity, 0.5f);
    EXPECT_TRUE(s.push);
    EXPECT_TRUE(s.lose);
    // Walking advances the stride with time.
    StepFrames(10);
    EXPECT_GT(figure->State().walkPhase, 0);
}

TEST(AnimatorHasTest, TellsASetParameterFromAnUnsetOne) {
    Animator animator;
    EXPECT_FALSE(animator.Has("Lose"));
    // After this the value alone is no evidence, since it is 0; Has must report that the parameter
    // was set.
    animator.SetInteger("Lose", 0);
    EXPECT_TRUE(animator.Has("Lose"));
    EXPECT_EQ(animator.GetInteger("Lose"), 0);
    EXPECT_FALSE(animator.Has("Velocity"));
}

}  // namespace
}  // namespace RenderTests
