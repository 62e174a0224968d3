/*
 * Checks that a follower keeps its offset from a moving target without lag, and stays put once the
 * target is destroyed.
 */
#include <gtest/gtest.h>

#include "game/views/CameraRigFixture.hpp"
#include "game/views/KeepFollow.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::KeepFollow;

TEST_F(CameraRigTest, KeepFollowCatchesTheTargetsMoveOfTheSameFrame) {
    GameObject* shadow = Create("Shadow");
    auto* follow = shadow->AddComponent<KeepFollow>();
    follow->SetTarget(player);
    follow->SetOffset({0, 0.1f, -1});
    // Created after the follower, so it updates after it.
    auto* mover = Create("Mover")->AddComponent<EachFrame>();
    StepFrames(1);
    mover->onUpdate = [this] { player->transform().Translate({1, 0, 0}); };

    // One unit a frame for three frames gives x = 3; a follower one frame behind would be at 2.
    StepFrames(3);
    ExpectNear(shadow->transform().Position(), {3, 0.1f, -1});

    mover->onUpdate = nullptr;
    DestroyImmediate(player);
    StepFrames(1);
    ExpectNear(shadow->transform().Position(), {3, 0.1f, -1});
}

}  // namespace
}  // namespace GameViewsTests
