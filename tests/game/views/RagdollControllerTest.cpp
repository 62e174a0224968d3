// The active ragdoll in the physics world: standing, going limp and getting
// up, walking, reaching and grabbing.
#include <gtest/gtest.h>

#include <cstdio>

#include "RagdollSceneFixture.hpp"

namespace GameViewsTests {
namespace {

class RagdollControllerTest : public RagdollSceneTest {};

TEST_F(RagdollControllerTest, Explore) {
    Figure();
    for (int i = 0; i < 100; ++i) {
        Seconds(0.1f);
        if (i % 10 == 0)
            std::printf("t=%.1f hip=(%.2f %.2f %.2f) tilt=%.1f balanced=%d ragdoll=%d\n", i * 0.1,
                        HipPosition().x, HipPosition().y, HipPosition().z, HipTilt(),
                        ragdoll->balanced, ragdoll->isRagdoll);
    }
    Stick({0, 1});
    for (int i = 0; i < 50; ++i) {
        Seconds(0.1f);
        std::printf("walk t=%.1f hip=(%.2f %.2f %.2f) tilt=%.1f bal=%d R=%d L=%d fR=%.2f fL=%.2f\n",
                    i * 0.1, HipPosition().x, HipPosition().y, HipPosition().z, HipTilt(),
                    ragdoll->balanced, ragdoll->step_R, ragdoll->step_L,
                    ragdoll->foot_R->transform().Position().z,
                    ragdoll->foot_L->transform().Position().z);
    }
}

}  // namespace
}  // namespace GameViewsTests
