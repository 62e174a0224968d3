// The development panel is gone the moment it exists, its buttons with it.
#include <gtest/gtest.h>

#include "framework/ui/DebugCanvas.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "support/EngineFixture.hpp"

namespace PopupTests {
namespace {

class DebugCanvasTest : public Testing::EngineTest {};

TEST_F(DebugCanvasTest, DestroysItsObjectWhenCreatedBeforeAButtonCanAct) {
    Platform::GameObject* root = Create("Screen");
    Platform::GameObject* debug = Create("Debug", root);
    Create("Win3", debug)->AddComponent<Platform::Button>();
    debug->AddComponent<Vantoril::UI::DebugCanvas>();
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(root->Find("Debug"), nullptr);
    StepFrames(2);
}

}  // namespace
}  // namespace PopupTests
