// The blocking layer: the first one made stays for the run, hidden; a copy
// loaded with a later scene goes; Show and Hide switch its object.
#include "framework/core/LoadingBlockerCanvas.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/EngineFixture.hpp"

namespace {

using Vantoril::UI::LoadingBlockerCanvas;

class LoadingBlockerCanvasTest : public Testing::EngineTest {};

TEST_F(LoadingBlockerCanvasTest, TheFirstStaysHiddenAcrossScenesAndALaterCopyGoes) {
    auto* first = Create("Blocker")->AddComponent<LoadingBlockerCanvas>();
    EXPECT_EQ(LoadingBlockerCanvas::Instance(), first);
    EXPECT_FALSE(first->Shown());
    first->Show();
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    first->Hide();

    engine->Scenes().Register("Next", {nullptr, [](Platform::Scene& scene, const auto&) {
                                           auto copy =
                                               std::make_unique<Platform::GameObject>("Copy");
                                           copy->AddComponent<LoadingBlockerCanvas>();
                                           scene.AddRoot(std::move(copy));
                                       }});
    ASSERT_TRUE(engine->Scenes().LoadScene("Next"));
    StepFrames(1);
    EXPECT_EQ(LoadingBlockerCanvas::Instance(), first) << "it survived the scene change";
    EXPECT_EQ(engine->FindObjectsOfType<LoadingBlockerCanvas>(true).size(), 1u);
}

TEST_F(LoadingBlockerCanvasTest, WithNoneMadeYetTheOneInTheScenesIsFoundAndHidden) {
    auto* object = Create("Blocker");
    object->SetActive(false);  // never woken, so it has not made itself the instance
    auto* blocker = object->AddComponent<LoadingBlockerCanvas>();
    EXPECT_EQ(LoadingBlockerCanvas::Instance(), blocker);
    EXPECT_FALSE(blocker->Shown());
}

}  // namespace
