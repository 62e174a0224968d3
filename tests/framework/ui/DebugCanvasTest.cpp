// The development panel is gone the moment it exists, its buttons with it,
// unless the run is a development run: then it stays and its buttons act.
#include <gtest/gtest.h>

#include "framework/ui/DebugCanvas.hpp"
#include "framework/ui/DevelopmentMode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "support/EngineFixture.hpp"

namespace PopupTests {
namespace {

class DebugCanvasTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        Vantoril::UI::DevelopmentMode::SetEnabled(false);
        EngineTest::TearDown();
    }
};

TEST_F(DebugCanvasTest, DestroysItsObjectWhenCreatedBeforeAButtonCanAct) {
    Platform::GameObject* root = Create("Screen");
    Platform::GameObject* debug = Create("Debug", root);
    Create("Win3", debug)->AddComponent<Platform::Button>();
    debug->AddComponent<Vantoril::UI::DebugCanvas>();
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(root->Find("Debug"), nullptr);
    StepFrames(2);
}

TEST_F(DebugCanvasTest, ADevelopmentRunKeepsItAndItsButtonShowsAndHidesThePanel) {
    Vantoril::UI::DevelopmentMode::SetEnabled(true);
    Platform::GameObject* root = Create("Screen");
    // As a template builds it: the fields are set before the object wakes.
    Platform::GameObject* debug = Create("Debug", root);
    debug->SetActive(false);
    auto* toggle = Create("DevBtn", debug)->AddComponent<Platform::Button>();
    Platform::GameObject* panel = Create("Panel", debug);
    auto* canvas = debug->AddComponent<Vantoril::UI::DebugCanvas>();
    canvas->panel = panel;
    canvas->showBtn = toggle;
    debug->SetActive(true);
    StepFrames(1);
    ASSERT_EQ(root->Find("Debug"), debug);
    for (bool shown : {false, true, false}) {
        ASSERT_TRUE(toggle->Press());
        EXPECT_EQ(panel->ActiveSelf(), shown);
    }
}

}  // namespace
}  // namespace PopupTests
